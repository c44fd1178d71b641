#pragma once

#include "app/managedwindow.h"

class ReviewWindow final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReviewWindow)

public:
    explicit ReviewWindow(int examNo, QWidget *parent = nullptr);
};
