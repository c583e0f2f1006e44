#pragma once
// Stands in for an activity screen that is not built yet: it shows an
// activity button from the selection screen, says in its name which screen
// it stands for, and the back key returns to the activity selection.

#include "shell/Screen.h"

namespace shell {

class ActivityPlaceholder : public Screen {
  public:
    ActivityPlaceholder(const char* name, int activityButton);
    static std::unique_ptr<engine::Scene> scene(const char* name, int activityButton);
};

}  // namespace shell
