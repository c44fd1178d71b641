#pragma once

#include "app/managedwindow.h"

class ExhibitWindow final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExhibitWindow)

public:
    explicit ExhibitWindow(QWidget *parent = nullptr);
};
