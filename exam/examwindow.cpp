#include "exam/examwindow.h"

ExamWindow::ExamWindow(QWidget *parent)
    : ManagedWindow(parent)
{
    setObjectName(QStringLiteral("Form211"));
}
