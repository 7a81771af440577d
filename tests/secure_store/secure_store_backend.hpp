// The backend the shared secure store cases run against.
#pragma once

#include <memory>

#include "secure_store/credentials.hpp"

namespace vantor::secure_store {

std::shared_ptr<CredentialBackend> make_test_backend();
bool secret_service_backend();

}  // namespace vantor::secure_store
