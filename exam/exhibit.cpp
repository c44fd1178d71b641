#include "exam/exhibit.h"

#include "app/managedwindow.h"
#include "app/programstate.h"
#include "app/windows.h"

bool hasExhibit(const QVariant &diagram1)
{
    return !diagram1.isNull() && !diagram1.toString().isEmpty();
}

void exhibitButtonClicked(ManagedWindow *caller, const QVariant &diagram1)
{
    state().gDiagram = diagram1.toString();
    if (!hasExhibit(diagram1))
        return;
    windows().form2C.show();
    if (!edition().isDemo && caller)
        caller->hide();
}
