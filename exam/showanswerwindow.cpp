#include "exam/showanswerwindow.h"

ShowAnswerWindow::ShowAnswerWindow(QWidget *parent)
    : ManagedWindow(parent)
{
    setObjectName(QStringLiteral("Form5"));
}
