#pragma once

#include "app/managedwindow.h"

class ExamWindow final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExamWindow)

public:
    explicit ExamWindow(QWidget *parent = nullptr);
};
