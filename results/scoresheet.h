#pragma once

#include "app/managedwindow.h"

class ScoreSheet final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScoreSheet)

public:
    explicit ScoreSheet(QWidget *parent = nullptr);
};
