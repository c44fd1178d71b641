#pragma once

#include "app/managedwindow.h"

class SplashWindow final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashWindow)

public:
    explicit SplashWindow(QWidget *parent = nullptr);
};
