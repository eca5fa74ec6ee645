// The helper library's registry exports, loaded the way the program loads them, for the cases a foreign caller
// cannot easily set up: values of other types or without their NUL, and stores that refuse a write.

#include "RegistryTestSupport.h"
#include "support/TestEnvironment.h"
#include "winapi/RegistryDatabase.h"
#include "winapi/bstr.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <gtest/gtest.h>

using regtest::load;
using regtest::store;

namespace {

using Get = BSTR (*)(BSTR*, BSTR*, BSTR*);
using Save = int32_t (*)(BSTR*, BSTR*, BSTR*);
using GetSimple = BSTR (*)(BSTR*, BSTR*, BSTR*, BSTR*);

// A string variable of the caller's, freed with whatever the library left in it.
class Variable
{
public:
    // Copies the bytes as they are, with their byte count, so a value with an inner NUL or without
    // its final NUL reaches the library unchanged; no conversion to wide characters takes place.
    explicit Variable(const std::string& text)
        : mValue(SysAllocStringByteLen(text.data(), static_cast<uint32_t>(text.size())))
    {}
    ~Variable() { SysFreeString(mValue); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    // The exports take BSTR* and may replace the string through it; the tests read the replacement
    // back with text().
    BSTR* address() { return &mValue; }
    // Reads by byte length, so inner and trailing NULs survive: after the simple save, "value"
    // reads back as six bytes ending in NUL.
    std::string text() const { return std::string(mValue, SysStringByteLen(mValue)); }

private:
    BSTR mValue;
};

// The library is opened once for the whole suite and shared through a static handle; each test
// gets an empty registry folder of its own.
class VarnokRegistryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString path = testenv::buildDir() + QStringLiteral("/libvarnok.so");
        // RTLD_NOW resolves every symbol at load, so an unresolved import fails here with
        // dlerror's message instead of at the first call.
        library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    void SetUp() override
    {
        ASSERT_NE(library, nullptr);
        // A new folder per test keeps values written by one test from being read by the next.
        testenv::freshRegistryDir();
    }

    template <typename Function> static Function function(const char* name)
    {
        // Nothing checks the chosen type against the export, so Get, Save and GetSimple must match
        // the library's signatures.
        return reinterpret_cast<Function>(dlsym(library, name));
    }

    static std::string get(const std::string& key, const std::string& name, const std::string& fallback)
    {
        Variable keyText(key);
        Variable nameText(name);
        Variable fallbackText(fallback);
        const BSTR result =
            function<Get>("reg_GetSettingString")(keyText.address(), nameText.address(), fallbackText.address());
        // The answer is copied by byte length before it is freed; the caller owns the returned
        // BSTR and must release it.
        const std::string text(result, SysStringByteLen(result));
        SysFreeString(result);
        return text;
    }

    static int32_t save(const std::string& key, const std::string& name, const std::string& text)
    {
        Variable keyText(key);
        Variable nameText(name);
        Variable data(text);
        // Returns the export's status unchanged: the tests expect 0 when the value was written and
        // 1 when it was not.
        return function<Save>("reg_SaveSettingString")(keyText.address(), nameText.address(), data.address());
    }

    static inline void* library = nullptr;
};

} // namespace

// A REG_SZ value comes back without its last byte, whatever that byte is, so "abc" stored without
// NUL reads as "ab" and an inner NUL stays; every other type yields the fallback, while an empty
// REG_SZ yields an empty text, not the fallback.
TEST_F(VarnokRegistryTest, OnlyStringValuesAreReadLessTheirLastByte)
{
    const std::string key = "Software\\KORVAL\\Pelmora";
    struct Case
    {
        const char* name;
        DWORD type;
        std::string data;
        std::string expected;
    };
    const Case cases[] = {
        {"Text", REG_SZ, std::string("abc\0", 4), "abc"},
        {"NoNul", REG_SZ, "abc", "ab"},
        {"Empty", REG_SZ, "", ""},
        {"JustNul", REG_SZ, std::string(1, '\0'), ""},
        {"InnerNul", REG_SZ, std::string("a\0b\0", 4), std::string("a\0b", 3)},
        {"Expand", REG_EXPAND_SZ, std::string("%HOME%\0", 7), "default"},
        {"Number", REG_DWORD, std::string("\x07\0\0\0", 4), "default"},
        {"Binary", REG_BINARY, std::string("abc\0", 4), "default"},
    };
    for (const Case& c : cases) {
        // store writes straight into the database, so types and byte layouts the save export never
        // produces can be set up; each case uses its own value name under the one key.
        ASSERT_EQ(store(HKEY_CURRENT_USER, key, c.name, c.type, c.data), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(get(key, c.name, "default"), c.expected) << c.name;
    }
}

TEST_F(VarnokRegistryTest, SaveStoresTheTextWithItsNulAndReportsEveryFailure)
{
    // Three characters are stored as four bytes of REG_SZ, the NUL added by the export.
    EXPECT_EQ(save("Software\\KORVAL\\Pelmora", "Three", "abc"), 0);
    const regtest::Value value = load(HKEY_CURRENT_USER, "Software\\KORVAL\\Pelmora", "Three");
    EXPECT_EQ(value.type, REG_SZ);
    EXPECT_EQ(value.data, std::string("abc\0", 4));

    // The value itself refused: its autostart entry cannot be written.
    const QString autostart = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart");
    // removeRecursively also succeeds when the folder is absent, so this holds in a fresh
    // environment.
    ASSERT_TRUE(QDir(autostart).removeRecursively());
    // A plain file at the folder's path makes creating any entry beneath it fail.
    QFile blocker(autostart);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(save("Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Pelmora", "/usr/bin/pelmora"), 1);
    QFile::remove(autostart);

    // The key cannot be created: the store is not a database.
    testenv::freshRegistryDir();
    QFile broken(QString::fromStdString(registryStoreFile(Hive::CurrentUser)));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Fourteen hundred bytes of text: a file that exists but cannot be opened as a database.
    broken.write(QByteArray("not a database").repeated(100));
    broken.close();
    Variable text("abc");
    Variable name("*");
    Variable key("Software\\KORVAL\\Pelmora");
    EXPECT_EQ(function<Save>("reg_SaveSettingString")(key.address(), name.address(), text.address()), 1);
    EXPECT_EQ(text.text(), "abc") << "nothing was written, so the text is left as it was";
    EXPECT_EQ(name.text(), "*");
    // The fresh folder dropped the value saved above, and the damaged store answers like an empty
    // one, so the fallback comes back.
    EXPECT_EQ(get("Software\\KORVAL\\Pelmora", "Three", "default"), "default");
}

// The check tells a store that cannot be read from a new or empty one, which the getters answer alike.
TEST_F(VarnokRegistryTest, TheStoreCheckTellsAStoreThatCannotBeReadFromANewOne)
{
    const auto check = function<int32_t (*)()>("reg_CheckSettingsStore");
    // A new store and one holding values both pass; only content that cannot be read as a database
    // gives ERROR_BADDB.
    testenv::freshRegistryDir();
    EXPECT_EQ(check(), ERROR_SUCCESS) << "a new store";
    ASSERT_EQ(save("Software\\KORVAL\\Pelmora", "Language", "1"), 0);
    EXPECT_EQ(check(), ERROR_SUCCESS) << "a store holding values";

    testenv::freshRegistryDir();
    QFile broken(QString::fromStdString(registryStoreFile(Hive::CurrentUser)));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray("not a database").repeated(100));
    broken.close();
    EXPECT_EQ(check(), ERROR_BADDB) << "a damaged store";
}

TEST_F(VarnokRegistryTest, SimpleFunctionsUseTheProgramSettingsKey)
{
    Variable app("");
    Variable section("Section");
    Variable name("Name");
    Variable text("value");
    using SaveSimple = int32_t (*)(BSTR*, BSTR*, BSTR*, BSTR*);
    ASSERT_EQ(
        function<SaveSimple>("reg_SaveSettingSimple")(app.address(), section.address(), name.address(), text.address()),
        0);
    // The save writes back through the text variable, appending a NUL: five characters become six
    // bytes.
    EXPECT_EQ(text.text(), std::string("value\0", 6));
    // The empty application name leaves a doubled backslash, which the store skips.
    EXPECT_EQ(get("Software\\VB and VBA Program Settings\\Section", "Name", ""), "value");

    Variable fallback("default");
    Variable star("*");
    // An empty value name stores the key's unnamed value, which the simple getter then reads when
    // given "*" as the name.
    ASSERT_EQ(save("Software\\VB and VBA Program Settings\\A\\B", "", "unnamed"), 0);
    Variable a("A");
    Variable b("B");
    const BSTR result =
        function<GetSimple>("reg_GetSettingSimple")(a.address(), b.address(), star.address(), fallback.address());
    EXPECT_EQ(std::string(result, SysStringByteLen(result)), "unnamed");
    // The getter rewrites the name variable too, leaving two NUL bytes in it.
    EXPECT_EQ(star.text(), std::string(2, '\0'));
    SysFreeString(result);
}

TEST_F(VarnokRegistryTest, PersonalAnswersTheDocumentsFolderOnAnEmptyStore)
{
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
    // With user-dirs.dirs removed and nothing stored, the value is built from the home folder plus
    // /Documents.
    EXPECT_EQ(get("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal", ""),
              testenv::homeDir().toStdString() + "/Documents");
}
