#pragma once

#include "app/programstate.h"

const EditionProfile &fullEdition();
const EditionProfile &demoEdition();
