// The Secret Service store against the real keyring of the test session
// (dbus-run-session -- scripts/with-test-session).
#include "auth/session_token.hpp"
#include "auth/sign_in.hpp"
#include "auth/test_browser.hpp"
#include "auth/viewer_session.hpp"
#include "fake-service/auth_routes.hpp"
#include "platform/secret_credential_store.hpp"
#include "support/private_session_bus.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <iostream>

namespace {

using qm::platform::kNoKeyringText;
using qm::platform::SecretCredentialStore;

// The tests that store secrets use the fresh keyring scripts/with-test-session makes, never the
// desktop's own one, where they would replace the user's session.
class SecretCredentialStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("QM_TEST_KEYRING")) {
      GTEST_SKIP() << "needs the test keyring (ctest runs inside scripts/with-test-session)";
    }
  }
};

// An entry of its own per test, so tests never see each other's secrets.
qm::auth::CredentialEntry test_entry(const std::string& account) { return {"Quillmarrow tests", account}; }

TEST_F(SecretCredentialStoreTest, StoresReadsReplacesAndForgets) {
  SecretCredentialStore store;
  const auto entry = test_entry("round-trip");
  store.remove(entry);
  EXPECT_EQ(store.read(entry), std::nullopt);

  ASSERT_EQ(store.write(entry, "  first token\t"), std::nullopt);
  EXPECT_EQ(store.read(entry), "  first token\t") << "the secret is kept exactly as given";
  ASSERT_EQ(store.write(entry, "second token"), std::nullopt);
  EXPECT_EQ(store.read(entry), "second token");

  store.remove(entry);
  EXPECT_EQ(store.read(entry), std::nullopt);
  store.remove(entry);  // forgetting twice is quiet
}

TEST_F(SecretCredentialStoreTest, SessionSurvivesANewStoreAndStaysApartFromOtherAccounts) {
  const auto other = test_entry("other-account");
  {
    SecretCredentialStore store;
    ASSERT_EQ(qm::auth::store_session(store, "session-abc"), std::nullopt);
    ASSERT_EQ(store.write(other, "unrelated"), std::nullopt);
  }
  SecretCredentialStore after_restart;
  EXPECT_EQ(qm::auth::read_session(after_restart), "session-abc");
  qm::auth::delete_session(after_restart);
  EXPECT_EQ(qm::auth::read_session(after_restart), std::nullopt);
  EXPECT_EQ(after_restart.read(other), "unrelated");
  after_restart.remove(other);
}

TEST_F(SecretCredentialStoreTest, SecretLandsInTheDefaultCollection) {
  SecretCredentialStore store;
  const auto entry = test_entry("collection");
  ASSERT_EQ(store.write(entry, "in-default"), std::nullopt);

  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  ASSERT_EQ(error, nullptr) << error->message;
  SecretCollection* collection = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT,
                                                                  SECRET_COLLECTION_LOAD_ITEMS, nullptr, &error);
  g_object_unref(service);
  ASSERT_EQ(error, nullptr) << error->message;
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(std::string(g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection))),
            "/org/freedesktop/secrets/collection/login");
  bool found = false;
  GList* items = secret_collection_get_items(collection);
  for (GList* item = items; item; item = item->next) {
    GHashTable* attributes = secret_item_get_attributes(SECRET_ITEM(item->data));
    const char* account = static_cast<const char*>(g_hash_table_lookup(attributes, "account"));
    if (account && std::string(account) == "collection") found = true;
    g_hash_table_unref(attributes);
  }
  g_list_free_full(items, g_object_unref);
  g_object_unref(collection);
  EXPECT_TRUE(found);
  store.remove(entry);
}

TEST_F(SecretCredentialStoreTest, RefusesASecretWithANulInsteadOfCuttingIt) {
  SecretCredentialStore store;
  const auto entry = test_entry("nul");
  const auto failure = store.write(entry, std::string_view("abc\0def", 7));
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(store.read(entry), std::nullopt);
}

// The whole road with the real keyring: sign in through the browser, find the session again
// from a new store (a restart of the app), sign out.
TEST_F(SecretCredentialStoreTest, SignedInSessionOutlivesTheStoreUntilSignOut) {
  fake_service::FakeService service;
  fake_service::AuthRoutes routes(service);
  service.start();
  test_support::ScopedEnv env;
  env.set("QUILLMARROW_SERVER_URL", service.base_url());
  {
    SecretCredentialStore store;
    auth_tests::TestBrowser browser;
    std::atomic<bool> cancel{false};
    const auto viewer = qm::auth::sign_in_discord({store, browser, cancel, {}});
    ASSERT_TRUE(viewer) << viewer.error();
    EXPECT_EQ(viewer->state, "signed-in");
  }
  SecretCredentialStore after_restart;
  const auto viewer = qm::auth::fetch_viewer(after_restart, true);
  ASSERT_TRUE(viewer) << viewer.error();
  EXPECT_EQ(viewer->state, "signed-in");
  EXPECT_EQ(routes.received("/auth/me").at(0).cookie, "qmw_session=sample-session-token");

  EXPECT_EQ(qm::auth::logout(after_restart).state, "signed-out");
  SecretCredentialStore next_start;
  EXPECT_EQ(qm::auth::read_session(next_start), std::nullopt);
}

// Without a Secret Service (a session bus where none runs, as on a desktop whose keyring is not
// started, or no session bus at all) the store says so in the player's words when asked and when
// storing, reads no token, and gives up at once. Each case runs in a fresh process, so no bus
// connection of an earlier test is reused; each ends the bus the run started before it exits.
TEST(SecretCredentialStoreDeathTest, WithoutAServiceItSaysSoAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::optional<test_support::PrivateSessionBus> bus_without_keyring(std::in_place);
  for (const std::string& address : {bus_without_keyring->address(), std::string("unix:path=/nonexistent/qm-bus")}) {
    SCOPED_TRACE(address);
    EXPECT_EXIT(
        {
          setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
          unsetenv("DISPLAY");
          SecretCredentialStore store(std::chrono::seconds(5));
          const bool read_nothing = !qm::auth::read_session(store).has_value();
          const auto asked = store.reachable();
          const auto stored = qm::auth::store_session(store, "token");
          qm::auth::delete_session(store);
          std::cerr << "asked: " << (asked ? *asked : "<none>") << "\nstored: " << (stored ? *stored : "<none>")
                    << std::endl;
          bus_without_keyring.reset();
          std::exit(read_nothing && asked == kNoKeyringText && stored == kNoKeyringText ? 0 : 1);
        },
        testing::ExitedWithCode(0), "asked: No keyring");
  }
}

// The test session's keyring answers.
TEST_F(SecretCredentialStoreTest, IsReachableWhereTheKeyringRuns) {
  SecretCredentialStore store;
  EXPECT_EQ(store.reachable(), std::nullopt);
}

}  // namespace
