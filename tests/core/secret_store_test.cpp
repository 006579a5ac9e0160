/*
 * Checks that passwords are stored as "ENC1:" texts that open only with the key that sealed them,
 * and that the key file is kept private and reused. Each test declares a ScratchKeyFile before its
 * first call, since the key's place is taken from the environment. Text without the prefix passes
 * through unchanged, while a damaged text raises.
 */
#include "core/secret_store.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "secret_env.h"

namespace zorv {
namespace {

TEST(SecretStore, RoundTripsAndNeverShowsThePassword) {
    test::ScratchKeyFile keyFile;
    for (const std::string& plain :
         {std::string("s3nh@ Forte"), std::string(), std::string("ção€"), std::string(500, 'x')}) {
        std::string stored = ProtectSecret(plain);
        EXPECT_TRUE(IsProtectedSecret(stored));
        EXPECT_EQ(stored.rfind("ENC1:", 0), 0u);
        // An empty text is found at position 0 of any string, so the check would fail for it.
        if (!plain.empty()) {
            EXPECT_EQ(stored.find(plain), std::string::npos);
        }
        EXPECT_EQ(UnprotectSecret(stored), plain);
    }
    // A fresh nonce each time: the same password never gives the same text twice.
    EXPECT_NE(ProtectSecret("abc"), ProtectSecret("abc"));
}

// 28 bytes of nonce and tag around the password: these three lengths give every padding.
TEST(SecretStore, StoredTextIsPaddedBase64AndNothingAroundItPasses) {
    test::ScratchKeyFile keyFile;
    for (const std::string& plain : {std::string(), std::string("a"), std::string("ab")}) {
        const std::string stored = ProtectSecret(plain);
        // 5 is the length of "ENC1:".
        const std::string body = stored.substr(5);
        ASSERT_EQ(body.size() % 4, 0u) << body;
        // Base64 turns 3 bytes into 4 characters: 28 bytes leave 1 over and need two "=", 29 need
        // one, 30 need none.
        const size_t padding = (3 - (28 + plain.size()) % 3) % 3;
        EXPECT_EQ(body.size() - body.find_last_not_of('=') - 1, padding) << body;
        EXPECT_EQ(UnprotectSecret(stored), plain);

        // The last case puts "=" in place of the fifth character, so the length stays valid and
        // only its position is wrong.
        for (const std::string& bad : {stored + " ", "ENC1: " + body, stored + "\n",
                                       "ENC1:" + body.substr(0, 4) + "=" + body.substr(5)})
            EXPECT_THROW(UnprotectSecret(bad), std::runtime_error) << bad;
    }
}

TEST(SecretStore, KeyFileIsCreatedOnceAndPrivate) {
    test::ScratchKeyFile keyFile;
    std::string stored = ProtectSecret("abc");
    struct stat st {};
    ASSERT_EQ(stat(keyFile.path().c_str(), &st), 0);
    // The mask drops the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    std::string key = keyFile.dir().Read("keys/secret.key");
    // A second call must reuse the key; a new one would make every text stored earlier unreadable.
    ProtectSecret("def");
    EXPECT_EQ(keyFile.dir().Read("keys/secret.key"), key);
    // A key file others could read has its access taken back on use.
    chmod(keyFile.path().c_str(), 0644);
    EXPECT_EQ(UnprotectSecret(stored), "abc");
    ASSERT_EQ(stat(keyFile.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SecretStore, DefaultKeyFileLivesInTheUsersConfigFolder) {
    test::ScratchKeyFile keyFile;
    // The scratch key file has already saved the old value and puts it back at the end, so it can
    // be unset here to reach the default place.
    unsetenv("ZORVECF_KEY_FILE");
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_CONFIG_HOME", keyFile.dir().path().c_str(), 1);
    std::string stored = ProtectSecret("x");
    EXPECT_TRUE(keyFile.dir().Exists("zorvecf/secret.key"));
    EXPECT_EQ(UnprotectSecret(stored), "x");
    if (oldXdg)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(SecretStore, PlainValuesPassAndForeignOrDamagedValuesRaise) {
    test::ScratchKeyFile keyFile;
    // Passwords saved before as plain text can still be read.
    EXPECT_EQ(UnprotectSecret("senha antiga"), "senha antiga");
    EXPECT_EQ(UnprotectSecret(""), "");
    EXPECT_FALSE(IsProtectedSecret("senha"));

    std::string stored = ProtectSecret("segredo");
    std::string damaged = stored;
    // This character lies before the padding and is swapped for another valid one, so the text
    // still decodes and only the tag can reveal the change.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    // Besides the damaged text: no body, characters outside Base64, and a valid body of 3 bytes,
    // too short for the 28 of nonce and tag.
    for (const std::string& bad :
         {damaged, std::string("ENC1:"), std::string("ENC1:!!!!"), std::string("ENC1:QUJD")})
        EXPECT_THROW(UnprotectSecret(bad), std::runtime_error) << bad;

    // This file does not hold the key that sealed the text, so opening must raise and not return
    // garbage.
    keyFile.Use(keyFile.dir().File("other-user.key"));
    EXPECT_THROW(UnprotectSecret(stored), std::runtime_error);
    try {
        UnprotectSecret(stored);
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).find("segredo"), std::string::npos);
    }
}

}  // namespace
}  // namespace zorv
