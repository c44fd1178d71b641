#pragma once

#include "app/managedwindow.h"

class WrongAnswerWindow final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WrongAnswerWindow)

public:
    explicit WrongAnswerWindow(int examNo, QWidget *parent = nullptr);
};
