#pragma once

#include <QVariant>

class ManagedWindow;

// The exhibit button of any question window: remembers the row's exhibit path
// in gDiagram and, when there is one, shows the exhibit window (hiding the
// caller in the full edition). A row without exhibit changes nothing.
void exhibitButtonClicked(ManagedWindow *caller, const QVariant &diagram1);

// Whether a diagram1 value names an exhibit (neither null nor empty).
bool hasExhibit(const QVariant &diagram1);
