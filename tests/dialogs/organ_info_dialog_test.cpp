/*
 * Checks how an organ's info record is shown, edited and written back. The dialog takes its fields
 * from the record it is constructed with and holds edits to the notepad and machine ID itself.
 * Accept validates the machine ID, and Apply then copies the edits into a record and reports which
 * messages are to be sent. Without a successful Accept, or without an organ, Apply leaves the
 * record alone and both send flags false.
 */
#include "dialogs/organ_info_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/records.h"

namespace harmovel {
namespace {

// Builds a record with both IDs present. Of the five code bytes, index 3 holds the language (4,
// French) and index 4 the section count (3). Tests overwrite just the parts they need.
OrganInfo MakeInfo() {
    OrganInfo info{};
    const uint8_t code[5] = {1, 2, 3, 4, 3};
    std::memcpy(info.code, code, sizeof code);
    SetTextField(info.model, "Aurora 340");
    SetTextField(info.version, "V 2.10");
    SetTextField(info.releaseText, "Release of the sound library, spring edition");
    SetTextField(info.notepad, "Parish hall");
    info.layoutIndex = 5;
    info.layoutId = 12;
    info.machineId = 33;
    return info;
}

using F = OrganInfoDialog;

TEST(OrganInfoDialog, FieldsAreFilledFromTheOrgansReport) {
    const OrganInfo info = MakeInfo();  // code 1, 2, 3, 4, 3
    OrganInfoDialog d(&info);
    EXPECT_TRUE(d.hasOrgan());
    EXPECT_EQ(d.Text(F::kCode), "1.2.3.4.3");
    EXPECT_EQ(d.Text(F::kModel), "Aurora 340");
    EXPECT_EQ(d.Text(F::kVersion), "V 2.10");
    EXPECT_EQ(d.Text(F::kLanguage), "French");  // language byte 4
    EXPECT_EQ(d.Text(F::kSections), "3");       // section count byte
    EXPECT_EQ(d.Text(F::kRelease), "Release of the sound library, spring edition");
    EXPECT_EQ(d.notepad(), "Parish hall");
    EXPECT_EQ(d.Text(F::kLayoutId), "12");
    EXPECT_FALSE(d.layoutIdEnabled());
    EXPECT_TRUE(d.machineIdEnabled());
    EXPECT_EQ(d.machineIdText(), "33");
}

TEST(OrganInfoDialog, LanguageIsNamedByCodeByte3) {
    struct Case {
        uint8_t language;
        const char* name;
    };
    // Only 1 to 6 have names. 0, 7 and 255 check that values on either side fall back to "Unknown"
    // instead of reading outside the names.
    const Case cases[] = {{0, "Unknown"}, {1, "English"}, {2, "German"},
                          {3, "Dutch"},   {4, "French"},  {5, "Italian"},
                          {6, "Spanish"}, {7, "Unknown"}, {255, "Unknown"}};
    OrganInfo info = MakeInfo();
    for (const Case& c : cases) {
        info.setLanguage(c.language);
        // The cast makes a failure print a number, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(OrganInfoDialog(&info).Text(F::kLanguage), c.name) << int(c.language);
    }
}

TEST(OrganInfoDialog, CodeShowsEveryByteInFull) {
    OrganInfo info = MakeInfo();
    // 200 would come out negative if the bytes were read as signed, and the leading 0 must still
    // be printed.
    const uint8_t code[5] = {0, 127, 200, 6, 15};
    std::memcpy(info.code, code, sizeof code);
    OrganInfoDialog d(&info);
    EXPECT_EQ(d.Text(F::kCode), "0.127.200.6.15");
    EXPECT_EQ(d.Text(F::kSections), "15");
}

TEST(OrganInfoDialog, TextFieldsFilledToTheBrimStayInsideTheirRecord) {
    OrganInfo info = MakeInfo();
    std::memset(info.model, 'M', sizeof info.model);  // no terminating NUL
    std::memset(info.notepad, 'n', sizeof info.notepad);
    OrganInfoDialog d(&info);
    // A full model field shows all of its 20 characters, and reading must stop there because no
    // NUL marks the end. The notepad is cut to 39 so that its NUL still fits when it is written
    // back.
    EXPECT_EQ(d.Text(F::kModel), std::string(20, 'M'));
    EXPECT_EQ(d.notepad(), std::string(39, 'n'));
}

TEST(OrganInfoDialog, MissingIdsLeaveBothBoxesEmptyAndTheMachineIdDisabled) {
    OrganInfo info = MakeInfo();
    // 255 stands for an ID the organ does not have.
    info.layoutId = 255;
    info.machineId = 255;
    OrganInfoDialog d(&info);
    EXPECT_EQ(d.Text(F::kLayoutId), "");
    EXPECT_FALSE(d.machineIdEnabled());
    EXPECT_EQ(d.machineIdText(), "");
    d.SetMachineIdText("5");  // a disabled box takes nothing
    EXPECT_EQ(d.machineIdText(), "");

    // The empty machine ID box passes here because it is disabled, and 255 survives Apply. In an
    // enabled box, empty text is stored as 0.
    ASSERT_TRUE(d.Accept(nullptr));
    const OrganInfoSends sends = d.Apply(info);
    EXPECT_TRUE(sends.sendIds);
    EXPECT_TRUE(sends.sendNotepad);
    EXPECT_EQ(info.layoutId, 255);  // sent as 7F 7F
    EXPECT_EQ(info.machineId, 255);
}

TEST(OrganInfoDialog, MachineIdIsANumberFrom0To127) {
    struct Case {
        const char* text;
        bool accepted;
        uint8_t stored;
    };
    // Digits alone are accepted, so a sign, a space or a trailing letter is refused, while leading
    // zeros are fine and "007" gives 7. Refused rows expect 33, the value from MakeInfo, because
    // nothing is written.
    const Case cases[] = {
        {"0", true, 0},     {"127", true, 127}, {"", true, 0},       {"007", true, 7},
        {"128", false, 33}, {"999", false, 33}, {"-1", false, 33},   {"12a", false, 33},
        {"abc", false, 33}, {" 5", false, 33},  {"1000", false, 33},
    };
    for (const Case& c : cases) {
        OrganInfo info = MakeInfo();
        OrganInfoDialog d(&info);
        d.SetMachineIdText(c.text);
        std::string message;
        EXPECT_EQ(d.Accept(&message), c.accepted) << c.text;
        EXPECT_EQ(d.accepted(), c.accepted) << c.text;
        EXPECT_EQ(message, c.accepted ? "" : "A MACHINE ID number between 0 and 127 is required. ")
            << c.text;
        // Apply is called even after a refusal. One bad machine ID holds back the notepad too, not
        // just the IDs.
        const OrganInfoSends sends = d.Apply(info);
        EXPECT_EQ(sends.sendIds, c.accepted) << c.text;
        EXPECT_EQ(sends.sendNotepad, c.accepted) << c.text;
        EXPECT_EQ(info.machineId, c.stored) << c.text;
    }
}

TEST(OrganInfoDialog, RefusedOkCanBeCorrectedAndAccepted) {
    OrganInfo info = MakeInfo();
    OrganInfoDialog d(&info);
    d.SetMachineIdText("128");
    ASSERT_FALSE(d.Accept(nullptr));
    d.SetMachineIdText("127");
    ASSERT_TRUE(d.Accept(nullptr));
    d.Apply(info);
    EXPECT_EQ(info.machineId, 127);
    // 127 uses all seven low bits, so masking with 0x7F leaves it unchanged.
    EXPECT_EQ(info.machineId & 0x7F, 0x7F);
}

TEST(OrganInfoDialog, NotepadKeepsAtMost39CharactersAndItsNul) {
    struct Case {
        std::string typed;
        bool whole;
        std::string stored;
    };
    const std::string forty(40, 'x');
    const Case cases[] = {
        {"", true, ""},
        {"Choir organ, tuned 2024", true, "Choir organ, tuned 2024"},
        {std::string(39, 'y'), true, std::string(39, 'y')},
        {forty, false, std::string(39, 'x')},
        {forty + "more", false, std::string(39, 'x')},
    };
    for (const Case& c : cases) {
        OrganInfo info = MakeInfo();
        // The filler makes leftovers visible. After Apply, each byte behind the stored text must
        // be NUL, so a short note may not leave '#' characters at the end of the field.
        std::memset(info.notepad, '#', sizeof info.notepad);
        OrganInfoDialog d(&info);
        // A result of false means that the text was cut, not refused: 40 characters keep the first
        // 39, and Accept still succeeds.
        EXPECT_EQ(d.SetNotepad(c.typed), c.whole);
        EXPECT_EQ(d.notepad(), c.stored);
        ASSERT_TRUE(d.Accept(nullptr));
        EXPECT_TRUE(d.Apply(info).sendNotepad);
        EXPECT_EQ(FieldText(info.notepad), c.stored);
        for (size_t i = c.stored.size(); i < sizeof info.notepad; ++i)
            EXPECT_EQ(info.notepad[i], '\0') << i;
    }
}

TEST(OrganInfoDialog, WithoutAnOrganFieldsAreEmptyAndOkSendsNothing) {
    OrganInfoDialog d(nullptr);
    EXPECT_FALSE(d.hasOrgan());
    // The loop relies on the field values running from 0 up to kFieldCount without gaps.
    for (int f = 0; f < F::kFieldCount; ++f) EXPECT_EQ(d.Text(static_cast<F::Field>(f)), "") << f;
    EXPECT_FALSE(d.machineIdEnabled());
    // OK succeeds with no organ, so being accepted is not enough for Apply to send anything.
    EXPECT_TRUE(d.Accept(nullptr));
    OrganInfo untouched = MakeInfo();
    const OrganInfo before = untouched;
    const OrganInfoSends sends = d.Apply(untouched);
    EXPECT_FALSE(sends.sendIds);
    EXPECT_FALSE(sends.sendNotepad);
    // Comparing the raw bytes also catches changes that the text getters would hide, such as bytes
    // behind a NUL.
    EXPECT_EQ(std::memcmp(&untouched, &before, sizeof before), 0);
}

TEST(OrganInfoDialog, ClosingWithoutOkWritesNothing) {
    OrganInfo info = MakeInfo();
    const OrganInfo before = info;
    OrganInfoDialog d(&info);
    d.SetNotepad("changed");
    d.SetMachineIdText("99");
    const OrganInfoSends sends = d.Apply(info);
    EXPECT_FALSE(sends.sendIds);
    EXPECT_FALSE(sends.sendNotepad);
    EXPECT_EQ(std::memcmp(&info, &before, sizeof before), 0);
}

}  // namespace
}  // namespace harmovel
