#include "results/wronganswerwindow.h"

WrongAnswerWindow::WrongAnswerWindow(int examNo, QWidget *parent)
    : ManagedWindow(parent)
{
    setObjectName(QStringLiteral("Form4%1").arg(examNo));
}
