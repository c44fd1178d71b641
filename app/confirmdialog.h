#pragma once

#include "app/managedwindow.h"

class ConfirmDialog final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfirmDialog)

public:
    explicit ConfirmDialog(QWidget *parent = nullptr);
};
