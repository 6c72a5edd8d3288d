// Tools, Download from Organ, Upload to Organ and Update Firmware through the window, against
// the simulated organ and its faults.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "console/file_commands.h"
#include "files/file_texts.h"
#include "file_rig.h"
#include "model/format.h"
#include "resources/strings.h"
#include "views/main_page.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;
using platform::MessageAnswer;

// A rig that starts with the organ linked and the link traffic already read off, so whatever a
// test later finds in Sent() or SentMessages() was caused by its own command. Tests set faults
// through organ() only after construction, which keeps the linking itself undisturbed.
struct DumpRig : FileRig {
    explicit DumpRig(const sim::SimConfig& c = Model(0x61, 0x00)) : FileRig(c) {
        Link();
        EXPECT_TRUE(link().linked());
        // The result is dropped on purpose. Without this call the messages exchanged while linking
        // would still be there, and the checks that nothing was sent would fail.
        Sent();
    }
    // Takes the area's bytes straight from the simulated organ, not over the link, so it gives an
    // independent value to compare a download with and a valid file to upload. The type is four
    // characters padded with a space, such as "ALL ".
    Bytes Area(const std::string& type) {
        Bytes image;
        std::string name;
        EXPECT_TRUE(organ().areaImage(type, &image, &name));
        return image;
    }
    // Counts the dump requests in an already fetched list of messages; each true result of
    // IsDumpRequest adds one.
    int Requests(const std::vector<Bytes>& sent) {
        int n = 0;
        for (const Bytes& m : sent) n += IsDumpRequest(m);
        return n;
    }
};

// ---- Download -----------------------------------------------------------------------------------

TEST(ConsoleDownload, TheTypedExtensionNamesTheAreaAndTheFileGetsExactlyTheDump) {
    struct Case {
        int command;
        std::string name;
        const char* type;
        const char* extension;
        int filterIndex;
    };
    // The command decides the dialog's default extension and filter, while the typed name decides
    // what is requested. In the third row kDownloadAll opens with "all" and filter 1, yet "x.mem"
    // makes the request ask for "MEM ". The second row has its extension in capitals, so matching
    // must ignore case.
    const Case cases[] = {
        {cmd::kDownloadAll, "organ.all", "ALL ", "all", 1},
        {cmd::kDownloadSetup, "organ.SET", "SET ", "set", 2},
        {cmd::kDownloadAll, "x.mem", "MEM ", "all", 1},  // the extension, not the menu item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case keeps dialogs, messages and progress counts from adding up
        // across the rows.
        DumpRig rig;
        const std::string path = rig.folder / c.name;
        rig.host.ScriptFile(path);
        rig.Command(c.command);
        ASSERT_EQ(rig.host.fileDialogs.size(), 1u);
        const auto& o = rig.host.fileDialogs[0].options;
        EXPECT_TRUE(rig.host.fileDialogs[0].save);
        EXPECT_EQ(o.defaultExtension, c.extension);
        EXPECT_EQ(o.filterIndex, c.filterIndex);
        EXPECT_TRUE(o.hideReadOnly);
        EXPECT_TRUE(o.confirmOverwrite);
        const auto sent = rig.SentMessages();
        // Exactly one request must be there, otherwise the loop below could pass without comparing
        // anything.
        ASSERT_EQ(rig.Requests(sent), 1);
        for (const Bytes& m : sent) {
            if (!IsDumpRequest(m)) continue;
            // The area type sits in the request as four plain characters at offsets 6 to 9, the
            // padding space included.
            EXPECT_EQ(std::string(m.begin() + 6, m.begin() + 10), c.type);
        }
        EXPECT_EQ(ReadBytes(path), rig.Area(c.type));
        EXPECT_TRUE(rig.host.messages.empty()) << testing::PrintToString(rig.MessageTexts());
        EXPECT_EQ(rig.dialogs.progressShows, 1);
        // One show matched by one close means the progress box is not left open after a successful
        // transfer.
        EXPECT_EQ(rig.dialogs.progressCloses, 1);
    }
}

TEST(ConsoleDownload, ANameOfAnotherKindIsRefusedAndAskedForAgain) {
    DumpRig rig;
    rig.host.ScriptFile(rig.folder / "organ.txt");
    // No path stands for a dialog the user cancels. It ends the asking, which would otherwise go
    // on after the refused name.
    rig.host.ScriptFile(std::nullopt);
    rig.Command(cmd::kDownloadSetup);
    EXPECT_EQ(rig.MessageTexts(), std::vector<std::string>{"File could not be saved!"});
    EXPECT_EQ(rig.host.fileDialogs.size(), 2u);
    EXPECT_EQ(rig.host.fileDialogs[1].options.defaultExtension, "set");
    // The name is judged before the organ is asked, so a refused name costs no transfer.
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "organ.txt"));
}

TEST(ConsoleDownload, AFileThatCannotBeWrittenKeepsTheDumpForAnotherPlace) {
    DumpRig rig;
    // The folder "gone" is never created, so the name has a proper extension but opening the file
    // for writing fails. The failure therefore shows up only once the dump has arrived.
    const std::string bad = rig.folder / "gone/organ.all";
    const std::string good = rig.folder / "organ.all";
    rig.host.ScriptFile(bad);
    // Yes accepts the offer to save the received dump elsewhere, which leads to the next scripted
    // dialogs.
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.host.ScriptFile(rig.folder / "other.set");   // another area's name: refused, asked again
    rig.host.ScriptFile(good);
    rig.Command(cmd::kDownloadAll);
    rig.host.ExpectScriptsUsed();
    ASSERT_EQ(rig.host.messages.size(), 2u);
    EXPECT_EQ(rig.host.messages[0].kind, platform::MessageKind::kQuestion);
    // Searching with rfind from position 0 is a test for a prefix. Together with the check of the
    // tail below it fixes the start and the end of the question and leaves the reason between them
    // open.
    EXPECT_EQ(rig.host.messages[0].text.rfind("File could not be saved!\n", 0), 0u);
    const std::string ask = CFileCommands::kAskSaveDownloadElsewhere;
    EXPECT_EQ(rig.host.messages[0].text.substr(rig.host.messages[0].text.size() - ask.size()), ask);
    EXPECT_EQ(rig.host.messages[1].text, "File could not be saved!");
    // The last dialog still proposes the first name, without its folder, and not the refused
    // "other.set".
    EXPECT_EQ(rig.host.fileDialogs.back().options.initialName, "organ.all");
    EXPECT_EQ(ReadBytes(good), rig.Area("ALL "));
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "other.set"));
    // Both save attempts work from the one dump held in memory, hence a single request although
    // three names were given.
    EXPECT_EQ(rig.Requests(rig.SentMessages()), 1) << "the organ was asked once";

    // Let go: nothing is written anywhere.
    DumpRig second;
    second.host.ScriptFile(second.folder / "gone/organ.all");
    second.host.ScriptAnswer(MessageAnswer::kNo);
    second.Command(cmd::kDownloadAll);
    second.host.ExpectScriptsUsed();
    // Looking at the whole folder also catches a file left under some other name, not just the one
    // that was asked for.
    EXPECT_TRUE(std::filesystem::is_empty(second.folder.path()));
}

TEST(ConsoleDownload, AFailedDownloadSaysWhySavesNothingAndCancels) {
    struct Case {
        const char* what;
        std::function<void(sim::SimFaults&)> fault;
        std::string message;
    };
    // The checksum fault stays on, so repeats of the packet arrive damaged too, until the download
    // gives up and reports 4 times in a row. In the second case the organ itself cancels at packet
    // 1, and the message is the text of its error number 3.
    const Case cases[] = {
        {"damaged", [](sim::SimFaults& f) { f.badChecksum = true; },
         FormatText("The data from the organ arrived damaged %d times in a row. \nThe download was stopped and "
                    "nothing was saved. ",
                    4)},
        {"organ's cancel", [](sim::SimFaults& f) { f.cancelWithError = 3; f.cancelAtPacket = 1; },
         resources::ErrorText(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DumpRig rig;
        c.fault(rig.organ().faults());
        const std::string path = rig.folder / "organ.all";
        rig.host.ScriptFile(path);
        rig.Command(cmd::kDownloadAll);
        EXPECT_EQ(rig.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(std::filesystem::exists(path));
        const auto sent = rig.SentMessages();
        ASSERT_FALSE(sent.empty());
        // The last message out must be a cancel in both cases, even when the organ was the one
        // that stopped.
        EXPECT_TRUE(IsCancel(sent.back()));
        EXPECT_EQ(rig.dialogs.progressCloses, 1);
    }
}

// ---- Upload ---------------------------------------------------------------------------------------

TEST(ConsoleUpload, AsksAboutTheAreaOfTheFileAndNoSendsNothing) {
    DumpRig rig;
    const std::string path = rig.folder / "organ.mem";
    // The organ's own memory image makes a valid file, so the command gets as far as the question.
    WriteBytes(path, rig.Area("MEM "));
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kNo);
    rig.Command(cmd::kUploadMemory);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].kind, platform::MessageKind::kQuestion);
    // The text names the file without its folder, and MEMORY for the area.
    EXPECT_EQ(rig.host.messages[0].text,
              "You are attempting to upload \"organ.mem\" to the organ. \nThe current MEMORY will be lost. Do you "
              "want to proceed? ");
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_FALSE(rig.host.fileDialogs[0].save);
    EXPECT_TRUE(rig.host.fileDialogs[0].options.mustExist);
    EXPECT_EQ(rig.host.fileDialogs[0].options.filterIndex, 3);
}

TEST(ConsoleUpload, YesRestoresTheAreaWithTheOrgansReadyReportFirst) {
    DumpRig rig;
    const std::string path = rig.folder / "organ.set";
    Bytes image = rig.Area("SET ");
    WriteBytes(path, image);
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.Command(cmd::kUploadSetup);
    const auto sent = rig.SentMessages();
    ASSERT_GE(sent.size(), 2u);
    // The whole message is compared, from the SysEx start byte F0 to the end byte F7. It has to go
    // out before the dump header, which is checked next.
    EXPECT_EQ(sent[0], (Bytes{0xF0, kDefaultManufacturerId, 0x2F, 0x00, 0x7D, 0xF7}));
    EXPECT_TRUE(IsDumpHeader(sent[1]));
    const auto& files = rig.organ().fileDump().filesReceived;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].type, "SET ");
    // The organ is given the bare file name, not the path on this computer.
    EXPECT_EQ(files[0].name, "organ.set");
    EXPECT_EQ(files[0].data, image);
    EXPECT_EQ(files[0].error, 0);
    // The only message is the question answered with Yes; a successful upload reports itself in
    // the status line instead of a box.
    EXPECT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.main().StatusValue().GetText(), "Complete!!!          100%");
    EXPECT_EQ(rig.dialogs.progressTitles.front(), "  Waiting...");
}

// A file longer than the organ takes is refused as too large, unread; a FIFO is not waited for.
TEST(ConsoleUpload, AFileTooLargeIsSaidToBeSo) {
    DumpRig rig;
    const std::string huge = rig.folder / "huge.all";
    WriteBytes(huge, {1});
    // Extends the one-byte file to 300 MiB, or 314,572,800 bytes, without writing that much data
    // from the test.
    std::filesystem::resize_file(huge, size_t{300} << 20);
    const std::string fifo = rig.folder / "fifo.all";
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here. A
    // command that simply opened it would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    rig.host.ScriptFile(huge);
    rig.Command(cmd::kUploadAll);
    rig.host.ScriptFile(fifo);
    rig.Command(cmd::kUploadAll);
    // The exact list also shows that no upload question came up for either file. The FIFO,
    // although it exists, is reported as not found.
    EXPECT_EQ(rig.MessageTexts(), (std::vector<std::string>{"File too large! ", "File not found! "}));
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(ConsoleUpload, WrongKindAndMissingFiles) {
    DumpRig rig;
    WriteBytes(rig.folder / "organ.txt", {1, 2, 3});
    rig.host.ScriptFile(rig.folder / "organ.txt");   // refused, asked again
    rig.host.ScriptFile(rig.folder / "missing.all");
    rig.Command(cmd::kUploadAll);
    // The two failures differ in what follows: a wrong kind opens the dialog again, while a
    // missing file ends the command. That is why two scripted names give two dialogs.
    EXPECT_EQ(rig.MessageTexts(), (std::vector<std::string>{"Wrong file format!", "File not found! "}));
    EXPECT_EQ(rig.host.fileDialogs.size(), 2u);
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(ConsoleUpload, TheOrgansRefusalIsShownAndTheTransferCancelled) {
    DumpRig rig;
    // The organ cancels at packet 0, the earliest point, with error 11. Its number and text must
    // reach the user.
    rig.organ().faults().cancelWithError = 11;
    rig.organ().faults().cancelAtPacket = 0;
    const std::string path = rig.folder / "organ.all";
    WriteBytes(path, rig.Area("ALL "));
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.Command(cmd::kUploadAll);
    ASSERT_EQ(rig.host.messages.size(), 2u);
    // Message 0 is the question answered above, so the organ's error is message 1.
    EXPECT_EQ(rig.host.messages[1].text, "FILE ERROR #11: \nThe size of file is not valid. ");
    EXPECT_EQ(rig.host.messages[1].kind, platform::MessageKind::kNotice);
    EXPECT_TRUE(IsCancel(rig.SentMessages().back()));
}

TEST(ConsoleUpload, ClosingTheBoxCancelsWithoutAnErrorBox) {
    DumpRig rig;
    // Spacing the organ's reports 500 ms apart keeps the transfer running long enough for the box
    // to be closed at its third update.
    rig.organ().faults().statusStepMs = 500;
    rig.dialogs.closeProgressAtUpdate = 3;
    const std::string path = rig.folder / "organ.all";
    WriteBytes(path, rig.Area("ALL "));
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.Command(cmd::kUploadAll);
    // The single message is the upload question. Closing the box is the user's own choice and gets
    // no error text.
    EXPECT_EQ(rig.host.messages.size(), 1u) << testing::PrintToString(rig.MessageTexts());
    EXPECT_EQ(rig.dialogs.progressCloses, 1);
    EXPECT_TRUE(IsCancel(rig.SentMessages().back()));
    EXPECT_FALSE(rig.c().transferEngine().running());
}

// Once the organ has taken the header the status line follows the upload ("Erasing...",
// "Uploading..."); an upload that ends short of the organ's "complete" leaves no such text there.
TEST(ConsoleUpload, AnUploadThatEndsShortSaysSoInTheStatusLine) {
    struct Case {
        const char* what;
        std::function<void(sim::SimFaults&)> fault;
        int closeAtUpdate;   // the user closes the box at this update; -1: never
        const char* value;
    };
    // Three rows fail on the organ's side and must end in "Error!!!"; the row closed by the user
    // must read "Stopped". In the second row 100 refusals of packet 1 are more than the upload is
    // willing to repeat.
    const Case cases[] = {
        {"no answer", [](sim::SimFaults& f) { f.silentAfterPackets = 2; }, -1, "Error!!!"},
        {"refused", [](sim::SimFaults& f) { f.nakPacket = 1; f.nakTimes = 100; }, -1, "Error!!!"},
        {"organ's error", [](sim::SimFaults& f) { f.statusError = 5; }, -1, "Error!!!"},
        {"closed by the user", [](sim::SimFaults& f) { f.statusStepMs = 500; }, 3, "Stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DumpRig rig;
        c.fault(rig.organ().faults());
        rig.dialogs.closeProgressAtUpdate = c.closeAtUpdate;
        const std::string path = rig.folder / "organ.all";
        WriteBytes(path, rig.Area("ALL "));
        rig.host.ScriptFile(path);
        rig.host.ScriptAnswer(MessageAnswer::kYes);
        rig.Command(cmd::kUploadAll);
        EXPECT_FALSE(rig.c().transferEngine().running());
        EXPECT_EQ(rig.dialogs.progressCloses, 1) << testing::PrintToString(rig.MessageTexts());
        // Only the value changes when the upload ends short; the caption goes on naming the file.
        EXPECT_EQ(rig.main().StatusCaption().GetText(), "File:           organ.all");
        EXPECT_EQ(rig.main().StatusValue().GetText(), c.value);
    }
}

TEST(ConsoleUpload, APortThatHangsUpEndsTheTransferAtOnceWithTheNoticeOnly) {
    DumpRig rig;
    rig.organ().faults().statusStepMs = 5000;   // the organ installs for a long time
    const std::string path = rig.folder / "organ.all";
    WriteBytes(path, rig.Area("ALL "));
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    int rounds = 0;
    // The old pump is copied before it is replaced. The new one calls this copy; calling
    // rig.host.modalPump from inside would make it call itself without end.
    const auto pump = rig.host.modalPump;
    rig.host.modalPump = [&] {
        // The equality makes the port hang up once, at the 50th round, while the command is still
        // inside its modal loop.
        if (++rounds == 50) rig.ports.device.hangUp("Input/output error");
        pump();
    };
    const int64_t start = rig.host.Now();
    rig.Command(cmd::kUploadAll);
    // Measured on the host's clock. Against a report interval of 5000 ms, less than 100 ms shows
    // that the hang-up itself ended the transfer and not a timeout.
    EXPECT_LT(rig.host.Now() - start, 100) << "no deadline was waited for";
    ASSERT_EQ(rig.host.messages.size(), 2u) << testing::PrintToString(rig.MessageTexts());
    EXPECT_NE(rig.host.messages[1].text.find("Input/output error"), std::string::npos) << rig.host.messages[1].text;
    EXPECT_EQ(rig.dialogs.progressCloses, 1);
    EXPECT_FALSE(rig.c().transferEngine().running());
    // The lost port also turns the LINK switch off, so the window does not go on showing a link.
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
}

// The file is read as its packets go out: one that changes size meanwhile is not the file that
// was announced, and the upload stops there with the reason.
TEST(ConsoleUpload, AFileThatChangesSizeWhileSentStopsTheUploadWithTheReason) {
    // Each change keeps the path and alters only the length: one appends four bytes, the other
    // cuts the file to 200.
    const struct {
        const char* what;
        std::function<void(const std::string&)> change;
    } cases[] = {
        {"grows", [](const std::string& p) { std::ofstream(p, std::ios::binary | std::ios::app) << "more"; }},
        {"shrinks", [](const std::string& p) { std::filesystem::resize_file(p, 200); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DumpRig rig;
        rig.organ().faults().waitAtPacket = 1;  // a pause after the first packet, to change the file in
        rig.organ().faults().waitMs = 200;
        const std::string path = rig.folder / "organ.all";
        WriteBytes(path, rig.Area("ALL "));
        // More than three packets guarantee that data is still to be read when the file changes
        // after the first one.
        ASSERT_GT(rig.Area("ALL ").size(), 3 * kMaxPacketData);
        rig.host.ScriptFile(path);
        rig.host.ScriptAnswer(MessageAnswer::kYes);
        bool changed = false;
        const auto pump = rig.host.modalPump;
        rig.host.modalPump = [&] {
            pump();
            // The change waits until the organ has counted a packet, so the announced size is
            // already fixed, and the flag limits it to one time.
            if (!changed && rig.organ().fileDump().packetsReceived >= 1) {
                c.change(path);
                changed = true;
            }
        };
        rig.Command(cmd::kUploadAll);
        // Had the upload ended before the change, the checks below would say nothing about it.
        ASSERT_TRUE(changed);
        EXPECT_EQ(rig.MessageTexts().back(),
                  "The file could not be read: it changed size while it was sent. \nThe transfer was stopped. ");
        EXPECT_TRUE(IsCancel(rig.SentMessages().back()));
        // The organ must not count the part it got as a received file.
        EXPECT_TRUE(rig.organ().fileDump().filesReceived.empty());
        EXPECT_FALSE(rig.c().transferEngine().running());
    }
}

// ---- Firmware -------------------------------------------------------------------------------------

// Whole SysEx messages, as a SYX firmware file holds them.
Bytes SysExFile(int messages) {
    Bytes out;
    for (int i = 0; i < messages; ++i) {
        out.insert(out.end(), {0xF0, 0x00, 0x20, 0x33, static_cast<uint8_t>(i & 0x7F)});
        for (int k = 0; k < 40; ++k) out.push_back(static_cast<uint8_t>((i * 7 + k) & 0x7F));
        out.push_back(0xF7);
    }
    return out;
}

TEST(ConsoleFirmware, AFileDumpFirmwareUnlinksTheEditorAfterwards) {
    DumpRig rig;
    const std::string path = rig.folder / "update.sys";
    const Bytes firmware(1000, 0x5A);
    WriteBytes(path, firmware);
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.Command(cmd::kUpdateFirmware);
    EXPECT_EQ(rig.host.fileDialogs[0].options.defaultExtension, "");
    EXPECT_EQ(rig.host.fileDialogs[0].options.initialName, "");
    EXPECT_TRUE(rig.host.fileDialogs[0].options.hideReadOnly);
    EXPECT_EQ(rig.MessageTexts(),
              (std::vector<std::string>{
                  "You are attempting to update the firmware of the organ. \nDo you want to proceed? ",
                  "Firmware sent; the organ restarts. Switch LINK on when it is ready."}));
    EXPECT_EQ(rig.host.messages.back().kind, platform::MessageKind::kInformation);
    // The bar is the share of the bytes the organ has taken (nine packets), then its own reports.
    EXPECT_EQ(rig.dialogs.progressTitles,
              (std::vector<std::string>{"  Waiting...", "  Erasing...", "  Sending update.sys", "  Uploading:   update.sys",
                                        "  Installing:   update.sys    Please, Wait..."}));
    std::vector<int> sending;
    // Drops a position only when it equals the one just before it. The bar may thus start again
    // from a lower value, as it does when the organ's own reports follow.
    for (int p : rig.dialogs.progressPositions)
        if (sending.empty() || p != sending.back()) sending.push_back(p);
    // The steps fit packets of 112 bytes with fractions dropped: 112 of 1000 gives 11, 336 gives
    // 33, 560 gives 56, and the short ninth packet gives 100. The values 25 to 100 after that
    // belong to the installation.
    EXPECT_EQ(sending, (std::vector<int>{0, 11, 22, 33, 44, 56, 67, 78, 89, 100, 25, 50, 75, 100}));
    const auto& files = rig.organ().fileDump().filesReceived;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].type, "SYS ");
    EXPECT_EQ(files[0].data, firmware);
    EXPECT_EQ(rig.organ().firmwareInstalled, 1);
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    // The restarting organ is forgotten altogether, beyond the switch being off, so the user has
    // to link again.
    EXPECT_FALSE(rig.link().hasOrgan());
}

TEST(ConsoleFirmware, ASyxFileGoesOutRawAtItsPaceShowingTheTimeLeftAndTheLinkStays) {
    DumpRig rig;
    const std::string path = rig.folder / "update.syx";
    // 12 messages of 46 bytes make 552, which is four chunks of 128 and a last one of 40. Chunk
    // borders fall inside messages, so the file is paced by bytes and not by message.
    const Bytes firmware = SysExFile(12);   // 552 bytes: five chunks
    WriteBytes(path, firmware);
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    const int64_t start = rig.host.Now();
    rig.Command(cmd::kUpdateFirmware);
    EXPECT_EQ(rig.Sent(), firmware);
    // The chunks leave at 0, 300, 600, 900 and 1200 ms, and the command returns at 1500.
    EXPECT_EQ(rig.host.Now() - start, 5 * 300) << "128 bytes every 300 ms, done a tick after the last";
    EXPECT_EQ(rig.dialogs.progressTitles.front(), " Uploading firmware...");
    EXPECT_EQ(rig.dialogs.progressTimeLeft, (std::vector<std::string>{"0:02 left", "0:01 left"}));
    // Nothing arrives as a file dump, because the bytes of the file are sent just as they are,
    // with no header or packets around them.
    EXPECT_TRUE(rig.organ().fileDump().filesReceived.empty());
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 1);
    EXPECT_TRUE(rig.link().linked());
}

TEST(ConsoleFirmware, AMalformedSyxFileIsRefusedBeforeAnythingIsAskedOrSent) {
    const Bytes good = SysExFile(2);
    // Without its last byte the second message never reaches its F7.
    Bytes cut(good.begin(), good.end() - 1);
    Bytes statusInside = good;
    // Offset 3 lies inside the first message, where a byte with the high bit set is not allowed as
    // data.
    statusInside[3] = 0x90;
    Bytes junkBetween = good;
    // Offset 46 is where the second message starts, so the stray byte lands between one F7 and the
    // next F0.
    junkBetween.insert(junkBetween.begin() + 46, 0x05);
    for (const Bytes& bad : {cut, statusInside, junkBetween, Bytes{}}) {
        DumpRig rig;
        const std::string path = rig.folder / "update.SYX";
        WriteBytes(path, bad);
        rig.host.ScriptFile(path);
        rig.Command(cmd::kUpdateFirmware);
        // A list with just this text proves that the question about updating was never put; no
        // answer is scripted for it either.
        EXPECT_EQ(rig.MessageTexts(), std::vector<std::string>{"Wrong file format!"});
        EXPECT_TRUE(rig.Sent().empty());
        EXPECT_TRUE(rig.link().linked());
    }
}

TEST(ConsoleFirmware, NoAndAMissingFileSendNothing) {
    DumpRig rig;
    WriteBytes(rig.folder / "update.bin", {1, 2, 3});
    rig.host.ScriptFile(rig.folder / "update.bin");
    rig.host.ScriptAnswer(MessageAnswer::kNo);
    rig.Command(cmd::kUpdateFirmware);
    rig.host.ScriptFile(rig.folder / "missing.bin");
    rig.Command(cmd::kUpdateFirmware);
    // The last message belongs to the second command. The first one ended at its question,
    // answered with No.
    EXPECT_EQ(rig.host.messages.back().text, "File not found! ");
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_TRUE(rig.link().linked());
}

}  // namespace
}  // namespace harmovel::test
