#pragma once

#include "app/managedwindow.h"

class HelpPage final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpPage)

public:
    explicit HelpPage(int page, QWidget *parent = nullptr);
};
