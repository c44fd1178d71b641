#pragma once

#include "app/managedwindow.h"

class AboutBox final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutBox)

public:
    explicit AboutBox(QWidget *parent = nullptr);
};
