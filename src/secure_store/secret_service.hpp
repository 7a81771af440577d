// Credential entries in the desktop's Secret Service (libsecret), one item per target name.
#pragma once

#include "secure_store/credentials.hpp"

namespace vantor::secure_store {

class SecretServiceCredentials final : public CredentialBackend {
 public:
  Result<std::optional<Blob>> read(const std::string& service, const std::string& user) override;
  Status write(const std::string& service, const std::string& user, const Blob& bytes) override;
  Status remove(const std::string& service, const std::string& user) override;
};

}  // namespace vantor::secure_store
