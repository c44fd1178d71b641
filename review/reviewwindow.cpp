#include "review/reviewwindow.h"

ReviewWindow::ReviewWindow(int examNo, QWidget *parent)
    : ManagedWindow(parent)
{
    setObjectName(QStringLiteral("Form1%1").arg(examNo));
}
