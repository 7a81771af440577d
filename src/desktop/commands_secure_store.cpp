/*
 * Binds get, set and remove to one secret store backed by the Secret Service. Each lambda holds a
 * shared_ptr to it, so the store lives as long as the bindings, beyond the end of this function.
 */
#include <memory>

#include "desktop/command_bindings.hpp"
#include "secure_store/secret_service.hpp"
#include "secure_store/secure_store.hpp"

namespace vantor::desktop {

void bind_secure_store_commands(Dispatcher& d) {
  // One store for the three commands, so its lock covers them all.
  auto store = std::make_shared<secure_store::SecureStore>(
      std::make_shared<secure_store::SecretServiceCredentials>());
  d.bind("secure_store_get",
         [store](shell::CommandCall& c) { return secure_store::secure_store_get(*store, c); });
  d.bind("secure_store_set",
         [store](shell::CommandCall& c) { return secure_store::secure_store_set(*store, c); });
  d.bind("secure_store_remove",
         [store](shell::CommandCall& c) { return secure_store::secure_store_remove(*store, c); });
}

}  // namespace vantor::desktop
