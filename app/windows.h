#pragma once

#include "app/windowslot.h"

// The program's windows, one slot each.
struct Windows
{
    WindowSlot form1;     // main window
    WindowSlot frmSplash; // exam information
    WindowSlot dialog;    // "Please Note..."
    WindowSlot form211;   // exam
    WindowSlot form5;     // show answer
    WindowSlot form2C;    // exhibit
    WindowSlot form3;     // score sheet
    WindowSlot frmAbout;
    WindowSlot wrong[3];  // Form41..Form43
    WindowSlot review[3]; // Form11..Form13
    WindowSlot help[4];   // Form31..Form34

    // By exam number 1..3; nullptr for an exam the edition does not offer.
    WindowSlot *wrongFor(int examNo);
    WindowSlot *reviewFor(int examNo);

    // Lets go of every window (tests, and a clean end).
    void discardAll();
};

Windows &windows();
