#pragma once

#include "app/managedwindow.h"

class ShowAnswerWindow final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShowAnswerWindow)

public:
    explicit ShowAnswerWindow(QWidget *parent = nullptr);
};
