#include "editing/editing_key_rules.h"

#include <gtest/gtest.h>

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kSuper = Qt::MetaModifier;
const Qt::KeyboardModifiers kCommand = Qt::ControlModifier | Qt::ShiftModifier;

struct Case {
    const char* name;
    EditingKey key;
    EditingKeyRule rule;
    bool tracked;
    bool replacesSelection;
    bool deletesSelection;
};

TEST(EditingKeyRulesTest, EachKeyFallsUnderItsRule)
{
    const QString ctrlA = QString(QChar(0x01));
    const Case cases[] = {
        {"Ctrl+Shift+A", {Qt::Key_A, kCommand, ctrlA}, EditingKeyRule::SelectInput, false, false,
            false},
        {"Ctrl+Shift+A with keypad flag", {Qt::Key_A, kCommand | Qt::KeypadModifier, ctrlA},
            EditingKeyRule::SelectInput, false, false, false},
        {"Ctrl+Shift+Alt+A", {Qt::Key_A, kCommand | kAlt, ctrlA}, EditingKeyRule::Other, true,
            false, false},
        {"Ctrl+Shift+Super+A", {Qt::Key_A, kCommand | kSuper, ctrlA}, EditingKeyRule::Other, true,
            false, false},
        {"Ctrl+A belongs to the shell", {Qt::Key_A, kCtrl, ctrlA}, EditingKeyRule::Other, false,
            false, false},
        {"Ctrl+Shift+Z", {Qt::Key_Z, kCommand, QString(QChar(0x1a))}, EditingKeyRule::Undo, false,
            false, false},
        {"Ctrl+Shift+Alt+Z", {Qt::Key_Z, kCommand | kAlt, QString()}, EditingKeyRule::Other, false,
            false, false},
        {"Ctrl+Z belongs to the shell", {Qt::Key_Z, kCtrl, QString(QChar(0x1a))},
            EditingKeyRule::Other, false, false, false},
        {"Ctrl+Shift+Y", {Qt::Key_Y, kCommand, QString(QChar(0x19))}, EditingKeyRule::Redo, false,
            false, false},
        {"Ctrl+Shift+Alt+Y", {Qt::Key_Y, kCommand | kAlt, QString()}, EditingKeyRule::Other, true,
            false, false},
        {"a", {Qt::Key_A, kNone, "a"}, EditingKeyRule::Other, true, true, false},
        {"Shift+A", {Qt::Key_A, kShift, "A"}, EditingKeyRule::Other, true, true, false},
        {"space", {Qt::Key_Space, kNone, " "}, EditingKeyRule::Other, true, true, false},
        {"CJK from an input method", {0, kNone, QString::fromUtf8("\u4e2d\u6587")},
            EditingKeyRule::Other, true, true, false},
        {"emoji", {0, kNone, QString::fromUtf8("\U0001F600")}, EditingKeyRule::Other, true, true,
            false},
        {"a C1 control", {0, kNone, QString(QChar(0x85))}, EditingKeyRule::Other, false, false,
            false},
        {"Alt+b", {Qt::Key_B, kAlt, "b"}, EditingKeyRule::Other, false, false, false},
        {"Backspace", {Qt::Key_Backspace, kNone, QString(QChar(0x08))}, EditingKeyRule::Other, true,
            false, true},
        {"Shift+Backspace", {Qt::Key_Backspace, kShift, QString(QChar(0x08))},
            EditingKeyRule::Other, true, false, true},
        {"Delete", {Qt::Key_Delete, kNone, QString(QChar(0x7f))}, EditingKeyRule::Other, true,
            false, true},
        {"Delete without text", {Qt::Key_Delete, kNone, QString()}, EditingKeyRule::Other, true,
            false, true},
        {"Ctrl+Backspace", {Qt::Key_Backspace, kCtrl, QString(QChar(0x08))}, EditingKeyRule::Other,
            true, false, false},
        {"Ctrl+W", {Qt::Key_W, kCtrl, QString(QChar(0x17))}, EditingKeyRule::Other, true, false,
            false},
        {"Ctrl+U", {Qt::Key_U, kCtrl, QString(QChar(0x15))}, EditingKeyRule::Other, true, false,
            false},
        {"Ctrl+K", {Qt::Key_K, kCtrl, QString(QChar(0x0b))}, EditingKeyRule::Other, true, false,
            false},
        {"Ctrl+Y", {Qt::Key_Y, kCtrl, QString(QChar(0x19))}, EditingKeyRule::Other, true, false,
            false},
        {"Alt+D", {Qt::Key_D, kAlt, "d"}, EditingKeyRule::Other, true, false, false},
        {"Ctrl+R searches", {Qt::Key_R, kCtrl, QString(QChar(0x12))}, EditingKeyRule::Other, false,
            false, false},
        {"Ctrl+L redraws", {Qt::Key_L, kCtrl, QString(QChar(0x0c))}, EditingKeyRule::Other, false,
            false, false},
        {"Ctrl+E moves", {Qt::Key_E, kCtrl, QString(QChar(0x05))}, EditingKeyRule::Other, false,
            false, false},
        {"Up recalls", {Qt::Key_Up, kNone, QString()}, EditingKeyRule::Other, true, false, false},
        {"Home", {Qt::Key_Home, kNone, QString()}, EditingKeyRule::Other, false, false, false},
        {"Ctrl+C ends the line", {Qt::Key_C, kCtrl, QString(QChar(0x03))}, EditingKeyRule::Other,
            false, false, false},
        {"Return", {Qt::Key_Return, kNone, "\r"}, EditingKeyRule::Other, false, false, false},
        {"Tab completes", {Qt::Key_Tab, kNone, "\t"}, EditingKeyRule::Other, true, false, false},
        {"Escape", {Qt::Key_Escape, kNone, QString(QChar(0x1b))}, EditingKeyRule::Other, false,
            false, false},
        {"Left", {Qt::Key_Left, kNone, QString()}, EditingKeyRule::Other, false, false, false},
        {"Ctrl+Left", {Qt::Key_Left, kCtrl, QString()}, EditingKeyRule::Other, false, false, false},
        {"private-use key text", {Qt::Key_F1, kNone, QString(QChar(0xF704))}, EditingKeyRule::Other,
            false, false, false},
        {"mixed printable and control", {0, kNone, QString("a\x01")}, EditingKeyRule::Other, true,
            false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editingKeyRule(c.key), c.rule);
        EXPECT_EQ(isRedoKeyEquivalent(c.key), c.rule == EditingKeyRule::Redo);
        EXPECT_EQ(shouldTrackAsEditableInputKey(c.key), c.tracked);
        EXPECT_EQ(shouldReplaceSelectionOnKeyPress(c.key), c.replacesSelection);
        EXPECT_EQ(isSelectionDeleteKey(c.key), c.deletesSelection);
    }
}

TEST(EditingKeyRulesTest, EachEditingKeyHasTheKindOfEditItMakes)
{
    const std::pair<EditingKey, EditKind> cases[] = {
        {{Qt::Key_A, kShift, "A"}, EditKind::Typing},
        {{0, kNone, QString::fromUtf8("\u4e2d")}, EditKind::Typing},
        {{Qt::Key_Backspace, kNone, QString(QChar(0x08))}, EditKind::Typing},
        {{Qt::Key_Delete, kNone, QString()}, EditKind::Typing},
        {{Qt::Key_W, kCtrl, QString(QChar(0x17))}, EditKind::LineEditorKey},
        {{Qt::Key_D, kAlt, "d"}, EditKind::LineEditorKey},
        {{Qt::Key_Backspace, kCtrl, QString(QChar(0x08))}, EditKind::LineEditorKey},
        {{Qt::Key_Tab, kNone, "\t"}, EditKind::Completion},
        {{Qt::Key_Up, kNone, QString()}, EditKind::Recall},
        {{Qt::Key_Down, kNone, QString()}, EditKind::Recall},
    };
    for (const auto& [key, kind] : cases) {
        SCOPED_TRACE(key.key);
        EXPECT_EQ(editKindOf(key), kind);
    }
}

TEST(EditingKeyRulesTest, TheKeysThatEndTheCommandLine)
{
    EXPECT_TRUE(endsCommandLine({Qt::Key_Return, kNone, "\r"}));
    EXPECT_TRUE(endsCommandLine({Qt::Key_Enter, Qt::KeypadModifier, "\r"}));
    EXPECT_TRUE(endsCommandLine({Qt::Key_C, kCtrl, QString(QChar(0x03))}));
    EXPECT_FALSE(endsCommandLine({Qt::Key_Return, kAlt, "\r"})) << "Alt+Return inserts a newline";
    EXPECT_FALSE(endsCommandLine({Qt::Key_C, kCommand, QString()})) << "Ctrl+Shift+C copies";
    EXPECT_FALSE(endsCommandLine({Qt::Key_C, kNone, "c"}));
}

TEST(EditingKeyRulesTest, PrintableScalarsExcludeControlsDelAndTheSpecialKeyBlock)
{
    EXPECT_FALSE(isPrintableScalar(0x1F));
    EXPECT_TRUE(isPrintableScalar(0x20));
    EXPECT_TRUE(isPrintableScalar(0x7E));
    EXPECT_FALSE(isPrintableScalar(0x7F));
    EXPECT_FALSE(isPrintableScalar(0x80));
    EXPECT_FALSE(isPrintableScalar(0x9F));
    EXPECT_TRUE(isPrintableScalar(0xA0));
    EXPECT_TRUE(isPrintableScalar(0xF6FF));
    EXPECT_FALSE(isPrintableScalar(0xF700));
    EXPECT_FALSE(isPrintableScalar(0xF8FF));
    EXPECT_TRUE(isPrintableScalar(0xF900));
    EXPECT_TRUE(isPrintableScalar(0x1F600));
}

} // namespace
