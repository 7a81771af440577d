/*
 * Maps read, write and remove onto libsecret's blocking password calls. Each operation checks the
 * names, joins them into one target string and uses that string as the item's lookup attribute. A
 * GError from libsecret passes through failure_text, which turns it into display text and frees
 * it.
 */
#include "secure_store/secret_service.hpp"

#include <libsecret/secret.h>
#include <string.h>

#include <string>

namespace vantor::secure_store {

namespace {

// The static keeps the schema at one address for the life of the program. Items are matched by
// schema name as well as by target, so changing either string here would hide the entries already
// stored. The null name ends the attribute list.
const SecretSchema* schema() {
  static const SecretSchema s = {"com.vantor.desktop.SecureStore",
                                 SECRET_SCHEMA_NONE,
                                 {
                                     {"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                 },
                                 0,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr};
  return &s;
}

// No bus, no service on it, or a broken connection: the store is out of reach. Anything else is
// a failure of the store itself.
std::string failure_text(GError* err) {
  // Takes ownership of the error: the message is copied because g_error_free below releases it. A
  // null error is allowed and reads as "unknown error".
  std::string msg = err && err->message ? err->message : "unknown error";
  bool unreachable = err && (err->domain == G_IO_ERROR || err->domain == G_DBUS_ERROR ||
                             err->domain == G_SPAWN_ERROR);
  std::string out = unreachable ? "Couldn't access platform secure storage: " + msg
                                : "Platform secure storage failure: " + msg;
  if (err) g_error_free(err);
  return out;
}

}  // namespace

Result<std::optional<Blob>> SecretServiceCredentials::read(const std::string& service,
                                                           const std::string& user) {
  if (auto c = check_entry(service, user); !c) return c.error();
  const auto target = target_name(service, user);
  GError* err = nullptr;
  SecretValue* v = secret_password_lookup_binary_sync(schema(), nullptr, &err, "target",
                                                      target.c_str(), nullptr);
  // A null value is returned both for a failed lookup and for an absent item, so the error must be
  // tested first to tell them apart.
  if (err) return error(failure_text(err));
  if (!v) return std::optional<Blob>{};
  gsize len = 0;
  const gchar* data = secret_value_get(v, &len);
  // The length comes from libsecret, not from a terminator, so zero bytes in a chunk survive. The
  // copy has to be made before the unref, which may release the data.
  Blob out(reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + len);
  secret_value_unref(v);
  return std::optional<Blob>(std::move(out));
}

Status SecretServiceCredentials::write(const std::string& service, const std::string& user,
                                       const Blob& bytes) {
  if (auto c = check_entry(service, user); !c) return c;
  // Refused before a value is built or the service is contacted; exactly 2560 bytes still pass.
  if (bytes.size() > kMaxSecretBytes)
    return error("Attribute 'secret' is longer than platform limit of 2560 chars");
  const auto target = target_name(service, user);
  const std::string label = "Vantor secure store: " + target;
  // The value's own copy lives in libsecret's locked memory and is wiped when released.
  SecretValue* v = secret_value_new(reinterpret_cast<const gchar*>(bytes.data()),
                                    static_cast<gssize>(bytes.size()), "application/octet-stream");
  GError* err = nullptr;
  gboolean ok =
      secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), v,
                                        nullptr, &err, "target", target.c_str(), nullptr);
  // Released before the result is checked, so success and failure both drop the reference.
  secret_value_unref(v);
  if (!ok || err) return error(failure_text(err));
  return {};
}

Status SecretServiceCredentials::remove(const std::string& service, const std::string& user) {
  if (auto c = check_entry(service, user); !c) return c;
  const auto target = target_name(service, user);
  GError* err = nullptr;
  (void)secret_password_clear_sync(schema(), nullptr, &err, "target", target.c_str(), nullptr);
  // The ignored result is also false when nothing matched, so only the error decides and removing
  // an absent entry succeeds.
  if (err) return error(failure_text(err));
  return {};
}

}  // namespace vantor::secure_store
