#pragma once

class QWidget;

// Lets a control show a value but not take one: clicks, keys and focus go
// past it, while the program can still set it. Used where a window shows an
// answer key that the candidate must not appear to change.
void makeDisplayOnly(QWidget *control);
