// The recovery copy without a window: where it goes, its record, which copies are offered,
// when a copy is due, the snapshot and the write on the worker, and a copy left by a
// process killed after its edits, recovered byte for byte.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EndedProcess.h"
#include "SampleMap.h"
#include "TempFolder.h"
#include "core/document/MapDocument.h"
#include "core/editing/PlanetEdits.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/recovery/RecoveryFiles.h"
#include "core/recovery/RecoveryWriter.h"

namespace fs = std::filesystem;

namespace {

// The native text of Doc's map, as a save writes it.
std::string TextOf(const TMapDocument& Doc, const std::string& TemplateName = "Standard") {
    // Tests compare maps through this text, so two documents count as equal when their native text
    // under the same template name matches byte for byte.
    TNativeMapSnapshot Snapshot;
    TakeNativeMapSnapshot(Doc, TemplateName, Snapshot);
    return NativeMapText(Snapshot);
}

// Returns the permission bits with the set-id and sticky bits. A path that cannot be examined
// gives 0, so a missing file fails a comparison with 0600 or 0700 instead of passing unnoticed.
unsigned ModeOf(const std::string& Path) {
    struct stat Info {};
    return ::stat(Path.c_str(), &Info) == 0 ? (Info.st_mode & 07777) : 0;
}

// The small map as read from File (its planet of a race the map lacks unowned, as a reader
// takes only such maps), then two edits: a planet changed, the first one deleted.
void BuildEditedMap(TMapDocument& Doc, const std::string& File) {
    TMapImage Image = SmallMapImage();
    // Race numbers from 1 to RaceCount name a race and 0 means unowned. The unsigned cast would
    // turn a negative number into a large one, so it would be reset as well.
    for (size_t I = 0; I < Image.Planets.size(); ++I)
        if (uint32_t(Image.Planets[I].Race) > Image.RaceCount)
            Image.Planets[I].Race = 0;
    CommitImage(Doc, std::move(Image), TDocumentFile{File, 1});
    // The edit is made on a copy of the record and reaches the document only as a step through
    // Apply, which is what lets the writer test take an edit back with Undo.
    TPlanetRecord Changed = Doc.Planet(2);
    Changed.X = 12.25;
    SetPlanetName(Changed, "Moved away");
    Doc.Apply(MakeChangePlanetStep(2, Changed));
    // The delete step takes no arguments and works on the selection, so the selection is reduced
    // to planet 0 first. The deletion comes last, while index 2 above still means the planet as it
    // was read.
    Doc.ClearSelection();
    Doc.SetSelected(0, true);
    Doc.Apply(MakeDeleteStep());
}

// Builds a record the way the tests need it: an empty path stands for a map never saved and gets
// method 0, any other path gets method 1.
TRecoveryRecord RecordOf(const std::string& Path, std::time_t When, TProcessMark Process) {
    TRecoveryRecord Record;
    Record.OriginalPath = Path;
    Record.Method = Path.empty() ? 0 : 1;
    Record.WrittenAt = When;
    Record.Process = Process;
    return Record;
}

} // namespace

TEST(RecoveryFolder, FollowsTheStateHomeOrTheHomeFolder) {
    struct TCase {
        const char* StateHome;
        const char* Home;
        std::string Folder;
    };
    // A null pointer stands for an unset variable. Only an absolute state home is used; an unset,
    // empty or relative one falls back to .local/state under the home folder. With no home folder
    // either, the result is empty, meaning there is no place for copies.
    const TCase Cases[] = {
        {"/state", "/home/gm", "/state/orvandel/recovery"},
        {nullptr, "/home/gm", "/home/gm/.local/state/orvandel/recovery"},
        {"", "/home/gm", "/home/gm/.local/state/orvandel/recovery"},
        {"relative/state", "/home/gm", "/home/gm/.local/state/orvandel/recovery"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(RecoveryFolderFor(Case.StateHome, Case.Home), Case.Folder)
            << (Case.StateHome ? Case.StateHome : "(unset)");
}

TEST(RecoveryRecord, KeepsEveryFieldAndAnyPath) {
    // The record is text made of lines, so a raw line break in a path would split its entry. The
    // third path also holds a literal "%0A", which has to come back as those three characters and
    // not as a line break.
    for (const std::string& Path : {std::string(), std::string("/maps/Big galaxy.mgn"),
                                    std::string("/maps/odd\nname %0A 100%\r.mgn")}) {
        const TRecoveryRecord Record = RecordOf(Path, 1766052000, {4242, 987654321});
        const std::optional<TRecoveryRecord> Back = ParseRecoveryRecord(RecoveryRecordText(Record));
        ASSERT_TRUE(Back) << Path;
        EXPECT_EQ(Back->OriginalPath, Path);
        EXPECT_EQ(Back->Method, Record.Method);
        EXPECT_EQ(Back->WrittenAt, Record.WrittenAt);
        EXPECT_EQ(Back->Process.Pid, 4242);
        EXPECT_EQ(Back->Process.StartTicks, 987654321u);
    }
}

// Every refused text but the empty one is made from the same good record by one change, so the
// refusal can only come from that change.
TEST(RecoveryRecord, RefusesWhatIsNoRecord) {
    const std::string Good = RecoveryRecordText(RecordOf("/m.mgn", 5, {7, 8}));
    EXPECT_TRUE(ParseRecoveryRecord(Good));
    EXPECT_FALSE(ParseRecoveryRecord(""));
    // Only the first line is exchanged; everything after the first line break stays as in the good
    // record.
    EXPECT_FALSE(ParseRecoveryRecord("Orvandel Save File\n" + Good.substr(Good.find('\n') + 1)));
    // Cuts the text just before the process id, so that entry and whatever follows it are gone.
    EXPECT_FALSE(ParseRecoveryRecord(Good.substr(0, Good.find("Pid="))));
    std::string BadNumber = Good;
    // The record was made with process id 7, so the five characters "Pid=7" are there to be
    // replaced, and the id is then no number.
    BadNumber.replace(BadNumber.find("Pid=7"), 5, "Pid=x");
    EXPECT_FALSE(ParseRecoveryRecord(BadNumber));
}

TEST(RecoveryProcess, RunsWhileItsIdAndStartTimeDo) {
    const TProcessMark Own = CurrentProcessMark();
    EXPECT_TRUE(ProcessRunning(Own));
    EXPECT_FALSE(ProcessRunning(EndedProcess()));
    // A mark of zeros must not count as running. A bare kill(0, 0) would succeed here, because
    // process id 0 names the caller's own process group.
    EXPECT_FALSE(ProcessRunning({0, 0}));
#ifdef __linux__
    // Without a start time the next check could not tell this process from a later one with the
    // same id.
    ASSERT_NE(Own.StartTicks, 0u);
    // The same id with another start time is a later process that took the id over.
    EXPECT_FALSE(ProcessRunning({Own.Pid, Own.StartTicks + 1}));
#endif
}

TEST(RecoveryOffers, OnlyCopiesOfEndedProcessesNewestFirst) {
    const TTempFolder Folder("recovery");
    const std::string Root = Folder.Root().string();
    // Writes a record, and a map if asked, under the file names RecoverySlotFor gives for the
    // record's process id and the window, so the search meets the names a real writer would use.
    const auto Put = [&](int Window, const TRecoveryRecord& Record, bool WithMap) {
        const TRecoverySlot Slot = RecoverySlotFor(Root, Record.Process.Pid, Window);
        Folder.Write(fs::path(Slot.RecordPath).filename().string(), RecoveryRecordText(Record));
        if (WithMap)
            Folder.Write(fs::path(Slot.MapPath).filename().string(), "map");
        return Slot;
    };
    const TRecoverySlot Older = Put(1, RecordOf("/a.mgn", 100, {11, 0}), true);
    const TRecoverySlot Newer = Put(2, RecordOf("", 200, {12, 0}), true);
    Put(3, RecordOf("/running.mgn", 300, {13, 0}), true);
    // A record whose map is missing has nothing to recover. The pair for process 15 below is the
    // opposite case: the map is there, but its record cannot be parsed.
    Put(4, RecordOf("/nomap.mgn", 400, {14, 0}), false);
    Folder.Write("map-15-1.info", "not a record");
    Folder.Write("map-15-1.mgn", "map");
    // Stands in for the real process check, so the invented ids 11 to 15 do not depend on what
    // happens to run on the machine.
    const auto Running = [](const TProcessMark& Mark) { return Mark.Pid == 13; };

    // Of the five slots two remain: process 12, written at 200, comes before process 11, written
    // at 100. Process 13 counts as running, 14 has no map and 15 has no valid record.
    const std::vector<TRecoveryOffer> Offers = FindRecoveryOffers(Root, Running);
    ASSERT_EQ(Offers.size(), 2u);
    EXPECT_EQ(Offers[0].Slot.MapPath, Newer.MapPath);
    EXPECT_EQ(Offers[0].Record.OriginalPath, "");
    EXPECT_EQ(Offers[1].Slot.RecordPath, Older.RecordPath);
    EXPECT_EQ(Offers[1].Record.OriginalPath, "/a.mgn");

    RemoveRecovery(Offers[0].Slot);
    EXPECT_FALSE(fs::exists(Newer.MapPath));
    EXPECT_FALSE(fs::exists(Newer.RecordPath));
    EXPECT_EQ(FindRecoveryOffers(Root, Running).size(), 1u);
    // A folder that does not exist yet gives an empty list and no error, as on a first start.
    EXPECT_TRUE(FindRecoveryOffers(Folder.Path("missing"), Running).empty());
}

TEST(RecoveryQuestion, NamesTheMapOrAnUnsavedOne) {
    // The quote stands directly before the file name, so the question must leave out the folder
    // part of the path.
    const std::string Named = RecoveryQuestionText(RecordOf("/maps/Galaxy.mgn", 0, {}));
    EXPECT_NE(Named.find("the map \"Galaxy.mgn\""), std::string::npos) << Named;
    const std::string Unsaved = RecoveryQuestionText(RecordOf("", 0, {}));
    EXPECT_NE(Unsaved.find("an unsaved map"), std::string::npos) << Unsaved;
}

// Times are passed in as plain numbers, so the test needs no clock and no waiting. DueAt gives an
// empty value while no copy is due.
TEST(AutoSaveSchedule, AfterABurstAtMostEveryInterval) {
    constexpr int64_t Quiet = TAutoSaveSchedule::Quiet;
    constexpr int64_t Interval = TAutoSaveSchedule::Interval;
    TAutoSaveSchedule Plan;
    EXPECT_FALSE(Plan.DueAt());
    Plan.Changed(1000);
    EXPECT_EQ(Plan.DueAt(), 1000 + Quiet); // a pause after the burst
    Plan.Changed(1500);
    EXPECT_EQ(Plan.DueAt(), 1500 + Quiet);
    Plan.Written(3500);
    EXPECT_FALSE(Plan.DueAt());
    // This change comes 500 after the copy written at 3500. The interval since that copy decides
    // now, not the quiet pause after the change.
    Plan.Changed(4000);
    EXPECT_EQ(Plan.DueAt(), 3500 + Interval); // not sooner than an interval after the last copy
    Plan.Written(3500 + Interval);
    // A burst that goes on without a pause still gets its copy an interval after it began.
    int64_t Now = 40000;
    Plan.Changed(Now);
    // Changes arrive every 500 for three intervals. Each would push a plain quiet pause further
    // out, yet the due time stays fixed by the first change at 40000.
    for (; Now < 40000 + 3 * Interval; Now += 500)
        Plan.Changed(Now);
    EXPECT_EQ(Plan.DueAt(), 40000 + Interval);
    // A document without unsaved changes needs no copy, so the pending one is dropped.
    Plan.Clean();
    EXPECT_FALSE(Plan.DueAt());
}

TEST(RecoveryWriter, WritesTheSnapshotPrivatelyAndRemovesIt) {
    const TTempFolder Folder("recovery");
    // None of these nested folders is created by the test, so the writer has to make them itself;
    // the mode of the last one is checked below.
    const std::string Root = Folder.Path("state/orvandel/recovery");
    TMapDocument Doc;
    BuildEditedMap(Doc, "/maps/Galaxy.mgn");
    // Taken before the writer starts and before the Undo, so it is the text of the state the
    // snapshot must hold.
    const std::string Expected = TextOf(Doc);
    TRecoveryWriter Writer(RecoverySlotFor(Root, 77, 1));
    ASSERT_TRUE(Writer.Start(Doc, "Standard", RecordOf("/maps/Galaxy.mgn", 123, {77, 5})));
    // The document goes on changing while the worker writes: the copy is the snapshot's.
    Doc.Undo();
    // The worker may still be writing until this returns, so the files and the failure state are
    // looked at only afterwards.
    Writer.Wait();
    EXPECT_FALSE(Writer.Busy());
    EXPECT_FALSE(Writer.LastFailure());
    EXPECT_EQ(Folder.Read("state/orvandel/recovery/map-77-1.mgn"), Expected);
    // A map can hold the races' passwords, so the copy, its record and their folder are open to
    // the owner alone.
    EXPECT_EQ(ModeOf(Writer.Slot().MapPath), 0600u);
    EXPECT_EQ(ModeOf(Writer.Slot().RecordPath), 0600u);
    EXPECT_EQ(ModeOf(Root), 0700u);
    const std::optional<TRecoveryRecord> Record =
        ParseRecoveryRecord(Folder.Read("state/orvandel/recovery/map-77-1.info"));
    ASSERT_TRUE(Record);
    EXPECT_EQ(Record->OriginalPath, "/maps/Galaxy.mgn");
    EXPECT_TRUE(Writer.HasCopy());

    Writer.Remove();
    EXPECT_FALSE(Writer.HasCopy());
    // An iterator equal to a default one is at its end: the folder itself stays, but neither the
    // map nor the record is left in it.
    EXPECT_EQ(fs::directory_iterator(Root) == fs::directory_iterator(), true);
}

TEST(RecoveryWriter, ReportsAFolderItCannotWrite) {
    const TTempFolder Folder("recovery");
    // A regular file in place of a parent folder makes creating the folder fail even for root,
    // which missing permissions would not.
    Folder.Write("blocked", "a file where the folder should be");
    TMapDocument Doc;
    BuildSmallMap(Doc);
    TRecoveryWriter Writer(RecoverySlotFor(Folder.Path("blocked/recovery"), 1, 1));
    // Start still succeeds, because the write happens on the worker; the failure shows only after
    // Wait.
    ASSERT_TRUE(Writer.Start(Doc, "Standard", RecordOf("", 1, {1, 0})));
    Writer.Wait();
    EXPECT_TRUE(Writer.LastFailure());
}

// A process edits a map, its copy is written, and it is killed; the next start finds the
// copy and recovers exactly the edited map, attached to the file and modified.
TEST(Recovery, AProcessKilledAfterItsEditsIsRecoveredByteForByte) {
    const TTempFolder Folder("recovery");
    const std::string Root = Folder.Path("recovery");
    const std::string Original = Folder.Path("Galaxy.mgn");
    // The child reports through this pipe when its copy is written, so the parent neither guesses
    // a delay nor kills it too early.
    int Ready[2];
    ASSERT_EQ(::pipe(Ready), 0);
    const pid_t Child = ::fork();
    if (Child == 0) {
        // The document and the writer are made after the fork, since a worker thread started
        // before it would not exist in the child.
        TMapDocument Edited;
        BuildEditedMap(Edited, Original);
        // The mark is taken in the child, so the record names the process that is going to be
        // killed.
        TRecoveryRecord Record = RecordOf(Original, std::time(nullptr), CurrentProcessMark());
        TRecoveryWriter Writer(RecoverySlotFor(Root, Record.Process.Pid, 1));
        Writer.Start(Edited, "Standard", Record);
        Writer.Wait();
        const char Done = Writer.LastFailure() ? 'F' : 'W';
        (void)!::write(Ready[1], &Done, 1);
        // The child must never leave this block, or it would go on running the remaining tests as
        // a second test program.
        for (;;)
            ::pause(); // edits go on until the process is killed
    }
    ::close(Ready[1]);
    char Done = 0;
    // Blocks until the child reports. The parent has closed its own write end, so a child that
    // dies early makes this read return 0 instead of hanging.
    ASSERT_EQ(::read(Ready[0], &Done, 1), 1);
    ::close(Ready[0]);
    ASSERT_EQ(Done, 'W');
    // While the process runs, its copy is not offered.
    EXPECT_TRUE(FindRecoveryOffers(Root).empty());
    ::kill(Child, SIGKILL);
    ::waitpid(Child, nullptr, 0);

    // The child has been waited for by now. A killed process that is not yet reaped would still
    // hold its process id.
    const std::vector<TRecoveryOffer> Offers = FindRecoveryOffers(Root);
    ASSERT_EQ(Offers.size(), 1u);
    EXPECT_EQ(Offers[0].Record.OriginalPath, Original);
    TMapDocument Recovered;
    const TMapLoadOutcome Outcome = RecoverMap(Recovered, nullptr, Offers[0]);
    ASSERT_TRUE(Outcome.Done()) << Outcome.Error.Text();
    EXPECT_TRUE(Recovered.Loaded());
    EXPECT_TRUE(Recovered.Modified());
    EXPECT_EQ(Recovered.File().Path, Original);
    EXPECT_TRUE(Recovered.File().Native());
    // The same edits are made again in this process to get a text to compare with, as the child's
    // document died with it.
    TMapDocument Expected;
    BuildEditedMap(Expected, Original);
    EXPECT_EQ(TextOf(Recovered), TextOf(Expected));
    // Recovering reads the copy but leaves it in place, still byte for byte the same, until it is
    // claimed below.
    EXPECT_EQ(Folder.Read("recovery/" + fs::path(Offers[0].Slot.MapPath).filename().string()),
              TextOf(Expected));

    // The new window takes the copy over: it is its own, no longer offered.
    const TRecoverySlot Own = RecoverySlotFor(Root, CurrentProcessMark().Pid, 1);
    // The claimed record keeps the original path, method and time; only the process changes, to
    // the one that now owns the copy.
    TRecoveryRecord Claimed = Offers[0].Record;
    Claimed.Process = CurrentProcessMark();
    ASSERT_TRUE(ClaimRecovery(Offers[0], Own, Claimed));
    EXPECT_FALSE(fs::exists(Offers[0].Slot.MapPath));
    EXPECT_FALSE(fs::exists(Offers[0].Slot.RecordPath));
    EXPECT_EQ(Folder.Read("recovery/" + fs::path(Own.MapPath).filename().string()),
              TextOf(Expected));
    // The copy is still on disk, but its record now names this running process, so it is held back
    // like any other live copy.
    EXPECT_TRUE(FindRecoveryOffers(Root).empty());
}

TEST(Recovery, AnUnreadableCopyChangesNothing) {
    const TTempFolder Folder("recovery");
    Folder.Write("map-1-1.mgn", "not a map\r\n");
    // The record file is never written; the offer carries its record in memory, so only the map
    // text can make the recovery fail.
    TRecoveryOffer Offer{{Folder.Path("map-1-1.mgn"), Folder.Path("map-1-1.info")},
                         RecordOf("/maps/Galaxy.mgn", 1, {1, 0})};
    TMapDocument Doc;
    BuildSmallMap(Doc);
    const std::string Before = TextOf(Doc);
    EXPECT_FALSE(RecoverMap(Doc, nullptr, Offer).Done());
    EXPECT_EQ(TextOf(Doc), Before);
    // The path from the offer must not reach the document either, or a later save could go to a
    // file this map did not come from.
    EXPECT_TRUE(Doc.File().Path.empty());
}
