#pragma once

// The self-update commands' managed state; registered empty by the setup step.
struct UpdateSlot {};
