#pragma once

#include <string>
#include <vector>

#include <libsecret/secret.h>

#include "net/store_deadline.h"

namespace shared_signin {

// Asks the Secret Service to unlock the objects at `object_paths` (items or collections)
// and shows its unlock prompt, waiting for the user's answer until the deadline has
// passed. The caller looks at the objects' state again. libsecret's own unlock is not
// used: once its call is cancelled (as the deadline does) it never completes.
void unlock_with_prompt(SecretService* service, const std::vector<std::string>& object_paths, StoreDeadline& deadline);

}  // namespace shared_signin
