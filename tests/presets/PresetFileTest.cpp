// Preset files: the written format, reading back, hostile content, factory
// preset installation and saves that fail part-way.
#include "LogCapture.h"
#include "TempFolder.h"
#include "framework/BuildConstants.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vitrel::LogLevel;
using vitrel::ParameterValue;
using vitrel::PresetManager;
using vitrel::XMLEffectDefinition;
using vitrel_test::TempFolder;

// Parses the embedded effect document once, on the first call, and hands the same definition to
// every save. If the parse fails, the exception leaves the static uninitialised, so the test that
// asked fails and a later call tries the parse again.
const XMLEffectDefinition& fixtureDefinition()
{
    static const XMLEffectDefinition definition = [] {
        XMLEffectDefinition parsed;
        if (!parsed.parseFromEmbeddedXML(EMBEDDED_XML)) throw std::runtime_error("fixture document does not parse");
        return parsed;
    }();
    return definition;
}

void writeFile(const std::string& path, const std::string& content)
{
    // Writes raw bytes with no newline translation. The temporary stream is flushed and closed at
    // the end of the statement, so the file is complete before the next line reads it; write
    // failures go unnoticed.
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const std::string& path)
{
    return vitrel_test::readText(path);
}

// Wraps a run of param elements in a full preset whose meta names an effect and version that no
// fixture uses, so a load shows they came from the file.
std::string presetDocument(const std::string& params)
{
    return "<?xml version=\"1.0\"?>\n<preset><meta><effect>Other Effect</effect><version>9</version></meta>"
           "<parameters>" +
           params + "</parameters></preset>\n";
}

// Name and version start as "as passed", so a caller that reads effectName can tell whether the
// file's meta overwrote it or left it alone; the version is dropped.
PresetManager::Values load(const std::string& path, std::string* effectName = nullptr)
{
    std::string name = "as passed", version = "as passed";
    PresetManager::Values values = PresetManager::loadPreset(path, name, version);
    if (effectName) *effectName = name;
    return values;
}

TEST(PresetFileTest, WritesEveryKindInTheFileFormat)
{
    LogCapture log;
    TempFolder folder;
    // The folders below the temporary one do not exist yet.
    const std::string path = folder.path() + "/a/b/look.xml";
    // Covers each value kind once, plus entries the save must drop. The expected text below has no
    // line for reset, load_preset, not_in_document or texture_file.
    const PresetManager::Values values = {
        {"gain", 170.0},
        {"spread", 0.00001},
        {"passes", -4},
        {"enabled", false},
        {"caption", std::string("a \"quoted\" <tag> & more")},
        {"edge", 2},
        {"tint", ParameterValue(1.0, 0.5, 0.0)},
        {"center", ParameterValue(0.1, 0.25)},
        {"light", ParameterValue(1.0, 2.0, 3.0)},
        {"overlay_colour", ParameterValue(1.0, 1.0, 1.0, 1.0)},
        {"reset", true},           // a push button is never stored
        {"load_preset", true},     // nor the preset controls
        {"not_in_document", 1.0},  // nor names the document does not have
    };                             // texture_file has no value: left out
    // The a/b folders are created by the save itself; the stat check below relies on that.
    ASSERT_TRUE(PresetManager::savePreset(path, "Presets Fixture", "2.1", values, fixtureDefinition()));

    const std::string text = readFile(path);
    // Matches the whole file except the created timestamp. Spread's 1e-05 comes from ten
    // significant digits. Center's 0.1000000015 shows that vec2 components are stored as float.
    // Quotes, less-than and ampersand are escaped, while greater-than stays literal.
    const std::regex expected(
        "<\\?xml version=\"1.0\" encoding=\"UTF-8\"\\?>\n"
        "<preset>\n"
        "\t<meta>\n"
        "\t\t<effect>Presets Fixture</effect>\n"
        "\t\t<version>2.1</version>\n"
        "\t\t<created>\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d</created>\n"
        "\t</meta>\n"
        "\t<parameters>\n"
        "\t\t<param name=\"gain\" type=\"float\" value=\"170\" />\n"
        "\t\t<param name=\"spread\" type=\"float\" value=\"1e-05\" />\n"
        "\t\t<param name=\"passes\" type=\"int\" value=\"-4\" />\n"
        "\t\t<param name=\"enabled\" type=\"bool\" value=\"false\" />\n"
        "\t\t<param name=\"caption\" type=\"string\" value=\"a &quot;quoted&quot; &lt;tag> &amp; more\" />\n"
        "\t\t<param name=\"edge\" type=\"choice\" value=\"2\" />\n"
        "\t\t<param name=\"tint\" type=\"vec3\" value=\"1,0.5,0\" />\n"
        "\t\t<param name=\"center\" type=\"vec2\" value=\"0.1000000015,0.25\" />\n"
        "\t\t<param name=\"light\" type=\"vec3\" value=\"1,2,3\" />\n"
        "\t\t<param name=\"overlay_colour\" type=\"vec4\" value=\"1,1,1,1\" />\n"
        "\t</parameters>\n"
        "</preset>\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;

    struct stat status;
    ASSERT_EQ(::stat((folder.path() + "/a/b").c_str(), &status), 0);
    EXPECT_EQ(
        status.st_mode & 0777, 0755 & ~[] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return mask;
        }());
    EXPECT_TRUE(vitrel_test::containsInOrder(log.lines(), {"[INFO] Preset saved: " + path}));
}

TEST(PresetFileTest, NumbersAreWrittenWithTenSignificantDigitsWhateverTheLocale)
{
    struct NumberCase {
        double value;
        const char* text;
    };
    // Each value must appear as value="text". The 1/3 case shows the cut at ten digits and 2e10
    // the switch to exponent form. The largest double needs seventeen digits, because ten would
    // round it past the double range.
    const std::vector<NumberCase> cases = {
        {170.0, "170"},
        {0.5, "0.5"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {2e10, "2e+10"},
        {-1.25, "-1.25"},
        {1.0 / 3.0, "0.3333333333"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},  // 10 digits would round past the largest double
    };
    LogCapture log;
    TempFolder folder;
    const std::string path = folder.path() + "/n.xml";
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Each round saves to the same path and overwrites the previous file, so each find sees
        // only this case's value.
        ASSERT_TRUE(PresetManager::savePreset(path, "e", "", {{"gain", c.value}}, fixtureDefinition()));
        EXPECT_NE(readFile(path).find(std::string("value=\"") + c.text + "\""), std::string::npos) << readFile(path);
    }
}

TEST(PresetFileTest, ValuesReadBackAsTheySaved)
{
    LogCapture log;
    TempFolder folder;
    const std::string path = folder.path() + "/round.xml";
    // This time every fixture parameter gets a value, including texture_file, so all eleven must
    // come back, as the log line's count confirms.
    const PresetManager::Values saved = {
        {"gain", 0.3},
        {"spread", 7.0},
        {"passes", 5},
        {"enabled", true},
        {"caption", std::string("frosted, pane")},
        {"edge", 1},
        {"tint", ParameterValue(0.25, 0.5, 0.75)},
        {"center", ParameterValue(0.3, 0.7)},
        {"light", ParameterValue(-1.0, 2.5, 3.0)},
        {"overlay_colour", ParameterValue(0.1, 0.2, 0.3, 0.4)},
        {"texture_file", std::string("/textures/a b.exr")},
    };
    ASSERT_TRUE(PresetManager::savePreset(path, "Presets Fixture", "2.1", saved, fixtureDefinition()));

    std::string effect = "unchanged", version = "unchanged";
    const PresetManager::Values loaded = PresetManager::loadPreset(path, effect, version);
    EXPECT_EQ(effect, "Presets Fixture");
    EXPECT_EQ(version, "2.1");
    ASSERT_EQ(loaded.size(), saved.size());

    // A float file entry reads back as a double, colours as vectors; vector
    // components went through single precision.
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"gain", "double"},         {"spread", "double"},       {"passes", "int"},
        {"enabled", "bool"},        {"caption", "string"},      {"edge", "int"},
        {"tint", "vec3"},           {"center", "vec2"},         {"light", "vec3"},
        {"overlay_colour", "vec4"}, {"texture_file", "string"},
    };
    // Scalar kinds are compared through asString. Vector kinds are compared component by component
    // with float tolerance after asVec4.
    for (const auto& [name, kind] : kinds) {
        SCOPED_TRACE(name);
        ASSERT_EQ(loaded.count(name), 1u);
        EXPECT_EQ(loaded.at(name).getType(), kind);
        if (kind == "double" || kind == "int" || kind == "bool" || kind == "string") {
            EXPECT_EQ(loaded.at(name).asString(), saved.at(name).asString());
        } else {
            float a[4] = {}, b[4] = {};
            loaded.at(name).asVec4(a[0], a[1], a[2], a[3]);
            saved.at(name).asVec4(b[0], b[1], b[2], b[3]);
            for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(a[i], b[i]) << "component " << i;
        }
    }
    // "0.3" parses back to the same double. Center's components come back exactly as the floats
    // 0.3f and 0.7f.
    EXPECT_EQ(loaded.at("gain").asDouble(), 0.3);
    float x = 0.0f, y = 0.0f;
    loaded.at("center").asVec2(x, y);
    EXPECT_EQ(x, 0.3f);
    EXPECT_EQ(y, 0.7f);
    EXPECT_TRUE(vitrel_test::containsInOrder(log.lines(), {"[INFO] Preset loaded: " + path + " (11 parameters)"}));
}

// One expectation for a param element in the shared document. A null kind means the name must be
// absent; a non-null message means an INFO line starting with the failure prefix must exist for
// that name.
struct ReadCase {
    const char* param;    // a <param> element
    const char* name;     // its name
    const char* kind;     // the value's kind, or nullptr when it is left out
    const char* text;     // the value's asString
    const char* message;  // the conversion message when one is logged
};

TEST(PresetFileTest, ReadingFollowsTheFileTypesAndSkipsWhatDoesNotConvert)
{
    // Vectors need at least their count of parts and ignore extras (b, p). "TRUE" reads as false
    // but "1" as true. Numbers take a leading parse and ignore trailing text (f). Choice reads as
    // a truncated int (h). Overflow, out-of-range floats, nan and inf are refused with a message,
    // while an unknown or missing type is dropped silently.
    const std::vector<ReadCase> cases = {
        {R"(<param name="a" type="vec3" value="1,2"/>)", "a", nullptr, "", nullptr},
        {R"(<param name="b" type="vec3" value="1,2,3,4"/>)", "b", "vec3", "(1.000000, 2.000000, 3.000000)", nullptr},
        {R"(<param name="c" type="int" value="abc"/>)", "c", nullptr, "", "Failed to parse preset param 'c': "},
        {R"(<param name="d" type="bool" value="TRUE"/>)", "d", "bool", "false", nullptr},
        {R"(<param name="e" type="bool" value="1"/>)", "e", "bool", "true", nullptr},
        {R"(<param name="f" type="float" value="  2.5 metres"/>)", "f", "double", "2.500000", nullptr},
        {R"(<param name="g" type="double" value="+4"/>)", "g", "double", "4.000000", nullptr},
        {R"(<param name="h" type="choice" value="7.9"/>)", "h", "int", "7", nullptr},
        {R"(<param name="i" type="int" value="99999999999"/>)", "i", nullptr, "", "Failed to parse preset param 'i': "},
        {R"(<param name="j" type="float" value="1e999"/>)", "j", nullptr, "", "Failed to parse preset param 'j': "},
        {R"(<param name="k" type="float" value="nan"/>)", "k", nullptr, "", "Failed to parse preset param 'k': "},
        {R"(<param name="l" type="vec2" value="inf,1"/>)", "l", nullptr, "", "Failed to parse preset param 'l': "},
        {R"(<param name="m" type="vec2" value="1,x"/>)", "m", nullptr, "", "Failed to parse preset param 'm': "},
        {R"(<param name="t" type="color" value="1,2,1e39"/>)", "t", nullptr, "", "Failed to parse preset param 't': "},
        {R"(<param name="n" type="matrix" value="1"/>)", "n", nullptr, "", nullptr},
        {R"(<param name="o" value="1"/>)", "o", nullptr, "", nullptr},
        {R"(<param name="p" type="color_rgba" value="1,2,3,4,5"/>)", "p", "vec4",
         "(1.000000, 2.000000, 3.000000, 4.000000)", nullptr},
        {R"(<param name="q" type="color" value="0.5,0.25,1"/>)", "q", "vec3", "(0.500000, 0.250000, 1.000000)",
         nullptr},
        {R"(<param name="r" type="filepath" value=" /a b "/>)", "r", "string", " /a b ", nullptr},
        // The later of two entries of one name wins; an entry without a name is ignored.
        {R"(<param name="s" type="int" value="1"/><param name="s" type="int" value="2"/>)", "s", "int", "2", nullptr},
        {R"(<param name="" type="int" value="1"/><param type="int" value="1"/>)", "", nullptr, "", nullptr},
    };
    LogCapture log;
    TempFolder folder;
    const std::string path = folder.path() + "/read.xml";
    std::string params;
    // All cases go into one file, so a single load exercises them together, including the
    // duplicate name in case s.
    for (const ReadCase& c : cases) params += c.param;
    writeFile(path, presetDocument(params));

    const PresetManager::Values values = load(path);
    // Parse failures are looked for among INFO texts only, since that is the level this test
    // expects them at.
    const std::vector<std::string> info = log.texts("INFO");
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.param);
        if (c.kind) {
            ASSERT_EQ(values.count(c.name), 1u);
            EXPECT_EQ(values.at(c.name).getType(), c.kind);
            EXPECT_EQ(values.at(c.name).asString(), c.text);
        } else {
            EXPECT_EQ(values.count(c.name), 0u);
        }
        const std::string prefix = std::string("Failed to parse preset param '") + c.name + "': ";
        // Absence is checked too: a case without a message must log none, so the silently dropped
        // types (n, o) and the empty names stay quiet.
        EXPECT_EQ(vitrel_test::hasLineStartingWith(info, prefix), c.message != nullptr);
    }
}

TEST(PresetFileTest, MetaAndParametersAreOptionalButThePresetRootIsNot)
{
    LogCapture log;
    TempFolder folder;
    const std::string noMeta = folder.path() + "/no-meta.xml";
    writeFile(noMeta, R"(<preset><parameters><param name="gain" type="float" value="2"/></parameters></preset>)");
    std::string effect;
    // Without meta the parameters still load, and the effect name is left as it was passed in.
    EXPECT_EQ(load(noMeta, &effect).size(), 1u);
    EXPECT_EQ(effect, "as passed");

    const std::string noParameters = folder.path() + "/no-parameters.xml";
    writeFile(noParameters, "<preset><meta><effect>E</effect></meta></preset>");
    EXPECT_TRUE(load(noParameters, &effect).empty());
    EXPECT_EQ(effect, "E");

    const std::string otherRoot = folder.path() + "/other-root.xml";
    writeFile(otherRoot, R"(<effect><parameters><param name="gain" type="float" value="2"/></parameters></effect>)");
    // A root other than preset gives no values and an ERROR line, unlike a missing meta or
    // parameters section.
    EXPECT_TRUE(load(otherRoot).empty());

    // The whole-line match shows the count is written even when it is zero.
    EXPECT_TRUE(vitrel_test::containsWholeLinesInOrder(
        log.lines(), {
                         "[INFO] Preset loaded: " + noMeta + " (1 parameters)",
                         "[INFO] Preset loaded: " + noParameters + " (0 parameters)",
                         "[ERROR] Invalid preset file (no <preset> root): " + otherRoot,
                     }));
}

TEST(PresetFileTest, FilesThatCannotBeReadSafelyLoadNothing)
{
    LogCapture log;
    TempFolder folder;
    const std::string base = folder.path() + "/";
    writeFile(base + "malformed.xml", "<preset><parameters><param name=\"gain\" type=\"float\" value=\"2\"></preset>");
    writeFile(base + "binary.xml", std::string("\0\xff\xfe<preset>\x01", 12));
    // The spaces alone fill the size cap, so the markup pushes the file past it; the file must be
    // refused rather than parsed.
    writeFile(base + "huge.xml", "<preset><parameters>" + std::string(PresetManager::kMaxPresetFileBytes, ' ') +
                                     "<param name=\"gain\" type=\"float\" value=\"2\"/></parameters></preset>");
    ::mkdir((base + "folder.xml").c_str(), 0755);
    ASSERT_EQ(::mkfifo((base + "fifo.xml").c_str(), 0644), 0);  // reading it would block forever

    // Each unreadable kind (missing, malformed, binary, oversized, a directory, a FIFO) must give
    // an empty map and an ERROR line naming the path.
    for (const char* name : {"missing.xml", "malformed.xml", "binary.xml", "huge.xml", "folder.xml", "fifo.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(load(base + name).empty());
        EXPECT_TRUE(
            vitrel_test::hasLineStartingWith(log.lines(), "[ERROR] Failed to load preset file: " + base + name));
    }

    // Deep nesting is read without recursion and simply holds no parameters.
    const int depth = 100000;
    // The gain param placed after the 100000 closing tags must still load, so the nesting neither
    // exhausts the stack nor hides later siblings.
    std::string deep = "<preset><parameters>";
    for (int i = 0; i < depth; ++i) deep += "<x>";
    for (int i = 0; i < depth; ++i) deep += "</x>";
    writeFile(base + "deep.xml", deep + "<param name=\"gain\" type=\"float\" value=\"2\"/></parameters></preset>");
    EXPECT_EQ(load(base + "deep.xml").size(), 1u);
}

TEST(PresetFileTest, FactoryPresetsAreInstalledOnceAndNeverOverwritten)
{
    LogCapture log;
    vitrel_test::TempHome home;
    TempFolder bundle;
    // Factory presets are looked for under Contents/Resources/presets inside the bundle path
    // passed to the install.
    const std::string source = bundle.path() + "/Contents/Resources/presets";
    ASSERT_TRUE(PresetManager::createDirectoryRecursive(source));
    writeFile(source + "/Clear.xml", "factory clear");
    writeFile(source + "/Frost.xml", "factory frost");
    writeFile(source + "/notes.txt", "not a preset");
    const std::string user = PresetManager::getUserPresetDirectory("Fixture Effect");
    // The user folder is built from HOME, which TempHome has redirected, so the install touches
    // only temporary folders.
    EXPECT_EQ(user, home.path() + "/.config/orvanevfx/presets/Fixture Effect");
    ASSERT_TRUE(PresetManager::createDirectoryRecursive(user));
    writeFile(user + "/Frost.xml", "the user's own frost");

    // Only .xml files are copied, and the user's existing Frost.xml is kept.
    PresetManager::installFactoryPresets(bundle.path(), "Fixture Effect");
    EXPECT_EQ(readFile(user + "/Clear.xml"), "factory clear");
    EXPECT_EQ(readFile(user + "/Frost.xml"), "the user's own frost");
    EXPECT_FALSE(PresetManager::fileExists(user + "/notes.txt"));

    writeFile(user + "/Clear.xml", "edited by the user");
    // The second run must not restore the edited Clear.xml: a file that is already present counts
    // as installed.
    PresetManager::installFactoryPresets(bundle.path(), "Fixture Effect");
    EXPECT_EQ(readFile(user + "/Clear.xml"), "edited by the user");

    // A bundle without presets installs nothing and says nothing.
    TempFolder empty;
    PresetManager::installFactoryPresets(empty.path(), "Fixture Effect");

    // Exactly one install line across the three runs, for Clear.xml on the first. Frost was kept,
    // the second run found Clear present, and the empty bundle logs nothing.
    std::vector<std::string> installed;
    for (const std::string& line : log.texts("INFO"))
        if (line.rfind("Installed factory preset: ", 0) == 0) installed.push_back(line);
    EXPECT_EQ(installed, std::vector<std::string>{"Installed factory preset: Clear.xml"});
    auto names = PresetManager::listDirectory(user);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Clear.xml", "Frost.xml"}));  // no temporary files left
}

// Runs `save` in a child process whose files may not grow beyond `limit`
// bytes, as on a nearly full disk; returns what the save returned.
bool saveWithFileSizeLimit(rlim_t limit, const std::function<bool()>& save)
{
    // The file-size limit and the signal setting apply only to the forked child, so the test's own
    // files are unaffected. Exit status 1 reports success and 0 failure. _exit skips the child's
    // static destructors and atexit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        const rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::_exit(save() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A crash or signal in the child makes WIFEXITED false, which counts as a failed save.
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(PresetFileTest, ASaveThatFailsPartWayKeepsThePresetTheUserHad)
{
    LogCapture log;
    TempFolder folder;
    const std::string path = folder.path() + "/look.xml";
    ASSERT_TRUE(PresetManager::savePreset(path, "Presets Fixture", "2.1", {{"gain", 1.5}}, fixtureDefinition()));
    const std::string before = readFile(path);

    // The 64 KiB caption makes the file far larger than the 4096-byte limit, so the write must
    // fail part-way.
    const PresetManager::Values large = {{"gain", 2.5}, {"caption", std::string(64 * 1024, 'x')}};
    EXPECT_FALSE(saveWithFileSizeLimit(
        4096, [&] { return PresetManager::savePreset(path, "Presets Fixture", "2.1", large, fixtureDefinition()); }));
    // After the failed save the original bytes must be unchanged, and look.xml must be the only
    // entry in the folder.
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(PresetManager::listDirectory(folder.path()), std::vector<std::string>{"look.xml"});

    // A folder that cannot be made (a file stands in its place) writes nothing.
    writeFile(folder.path() + "/blocked", "a file");
    // Because blocked is a regular file, the folder cannot be created; the save must return false
    // and log the folder's path.
    EXPECT_FALSE(
        PresetManager::savePreset(folder.path() + "/blocked/p.xml", "e", "", {{"gain", 1.0}}, fixtureDefinition()));
    EXPECT_TRUE(vitrel_test::hasLineStartingWith(
        log.lines(), "[ERROR] Failed to create preset directory: " + folder.path() + "/blocked"));
}

TEST(PresetFileTest, Helpers)
{
    using Pieces = std::vector<std::string>;
    // Empty input gives no pieces. A single trailing separator adds no empty piece, but an inner
    // empty field is kept, and spaces are kept. "," alone gives one empty piece.
    EXPECT_EQ(PresetManager::splitString("", ','), Pieces{});
    EXPECT_EQ(PresetManager::splitString("1,2,", ','), (Pieces{"1", "2"}));
    EXPECT_EQ(PresetManager::splitString("1,,2", ','), (Pieces{"1", "", "2"}));
    EXPECT_EQ(PresetManager::splitString(" a ,b", ','), (Pieces{" a ", "b"}));
    EXPECT_EQ(PresetManager::splitString(",", ','), (Pieces{""}));

    // The match is case-sensitive, and the whole string may be the suffix.
    EXPECT_TRUE(PresetManager::endsWith("a.xml", ".xml"));
    EXPECT_TRUE(PresetManager::endsWith(".xml", ".xml"));
    EXPECT_FALSE(PresetManager::endsWith("xml", ".xml"));
    EXPECT_FALSE(PresetManager::endsWith("a.XML", ".xml"));

    // Double maps to float and the colour types map to vectors; other names pass through
    // unchanged.
    for (const auto& [type, word] : std::vector<std::pair<std::string, std::string>>{{"double", "float"},
                                                                                     {"color", "vec3"},
                                                                                     {"color_rgba", "vec4"},
                                                                                     {"float", "float"},
                                                                                     {"choice", "choice"},
                                                                                     {"filepath", "filepath"},
                                                                                     {"curve", "curve"}}) {
        EXPECT_EQ(PresetManager::getTypeString(type), word) << type;
    }

    EXPECT_TRUE(std::regex_match(PresetManager::getCurrentTimestamp(),
                                 std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d")));
    // The factory folder is a fixed path under /usr/OFX/Plugins, built from the bundle name.
    EXPECT_EQ(PresetManager::getFactoryPresetDirectory("vitrel_v4"),
              "/usr/OFX/Plugins/vitrel_v4.ofx.bundle/Contents/Resources/presets");
    {
        // With HOME unset, the user preset folder falls back to /tmp; TempHome restores HOME
        // afterwards.
        vitrel_test::TempHome home;
        ::unsetenv("HOME");
        EXPECT_EQ(PresetManager::getUserPresetDirectory("Vitrel v4"), "/tmp/.config/orvanevfx/presets/Vitrel v4");
    }
}

}  // namespace
