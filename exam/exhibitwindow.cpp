#include "exam/exhibitwindow.h"

ExhibitWindow::ExhibitWindow(QWidget *parent)
    : ManagedWindow(parent)
{
    setObjectName(QStringLiteral("Form2C"));
}
