// The definitions editor's working copy at the list limit (10,000 entries in each list):
// opening it from the file's text and putting it back (Apply). And the template listing of
// orvandel-cli templates at 4,000 templates, half of them corrections of the one before,
// also in the per-user folder laid over the installed ones, and Apply there.
// The template store opened on a deep chain of corrections over many types, a settings file
// padded with empty lines, and the production name table of an exchange export.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/defeditor/DefinitionsCopy.h"
#include "core/rules/FileAccess.h"
#include "core/rules/GalaxyConfig.h"
#include "core/rules/IniFile.h"
#include "core/settings/ProductionItems.h"
#include "core/settings/TemplateList.h"

namespace {

std::string DefinitionsText(int Entries) {
    std::string Text = "[Exchange]\r\nSaveCount=" + std::to_string(Entries) +
                       "\r\nLoadCount=" + std::to_string(Entries) + "\r\n";
    for (int N = 1; N <= Entries; ++N) {
        Text += "Save" + std::to_string(N) + "=1,\"*.s" + std::to_string(N) + "\",\"Save\"\r\n";
        Text += "Load" + std::to_string(N) + "=1,\"*.l" + std::to_string(N) + "\",\"Load\"\r\n";
    }
    Text += "[GameParams]\r\nCount=" + std::to_string(Entries) + "\r\n";
    for (int N = 1; N <= Entries; ++N)
        Text += "Mode" + std::to_string(N) + "=O" + std::to_string(N) + ",,,\"Option\"\r\n";
    Text += "[Production]\r\nCount=" + std::to_string(Entries) + "\r\n";
    for (int N = 1; N <= Entries; ++N)
        Text += "Prod" + std::to_string(N) + "=P" + std::to_string(N) + ",\"Item\"\r\n";
    return Text + "DefaultHW=P1\r\nDefaultDW=P2\r\nDefaultOther=P3\r\n";
}

void DefinitionsEditorOpen(benchmark::State& State) {
    const std::string Text = DefinitionsText(static_cast<int>(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(DefinitionsCopyFrom(Text));
}
BENCHMARK(DefinitionsEditorOpen)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

void DefinitionsEditorApply(benchmark::State& State) {
    const std::string Text = DefinitionsText(static_cast<int>(State.range(0)));
    TDefinitionsCopy Copy = DefinitionsCopyFrom(Text);
    Copy.Productions.push_back({"New", "Item"}); // one key more than the file holds
    for (auto _ : State)
        benchmark::DoNotOptimize(DefinitionsWithCopy(Text, Copy));
}
BENCHMARK(DefinitionsEditorApply)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

void TemplateListing(benchmark::State& State) {
    const int Templates = static_cast<int>(State.range(0));
    std::string Text;
    for (int N = 0; N < Templates; ++N) {
        const std::string Name = "T" + std::to_string(N);
        if (N % 2 == 0)
            Text += "[" + Name +
                    "]\r\nHW=1\r\nDW=2\r\nItem0=HW,1,1,1,Home\r\nItem1=DW,1,1,2,"
                    "Daughter\r\n";
        else
            Text += "[" + Name + "]\r\nMode=CORRECTION\r\nParent=T" + std::to_string(N - 1) +
                    "\r\nItem1=CHANGE,1,DW,2,2,3,Other\r\n";
    }
    const std::string Path =
        (std::filesystem::temp_directory_path() / "orvandel-bench-templates.cfg").string();
    SaveFileSafely(Path, Text);
    TGalaxyConfig Config(Path);
    for (auto _ : State)
        benchmark::DoNotOptimize(TemplateListText(Config));
    std::filesystem::remove(Path);
}
BENCHMARK(TemplateListing)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The same listing in the per-user folder: the 4,000 templates installed, the user's file
// replacing every fourth one and adding 100, laid over them.
void LayeredTemplateListing(benchmark::State& State) {
    const int Templates = static_cast<int>(State.range(0));
    std::string Installed, Own;
    for (int N = 0; N < Templates; ++N) {
        const std::string Section = "[T" + std::to_string(N) + "]\r\nHW=1\r\nDW=2\r\n";
        Installed += Section + "Item0=HW,1,1,1,Home\r\nItem1=DW,1,1,2,Daughter\r\n";
        if (N % 4 == 0)
            Own += Section + "Item0=HW,2,2,1,Mine\r\nItem1=DW,1,1,2,Daughter\r\n";
    }
    for (int N = 0; N < 100; ++N)
        Own += "[Mine" + std::to_string(N) + "]\r\nMode=CORRECTION\r\nParent=T" +
               std::to_string(N) + "\r\n";
    const std::filesystem::path Folder = std::filesystem::temp_directory_path();
    const std::string InstalledPath = (Folder / "orvandel-bench-installed.cfg").string();
    const std::string OwnPath = (Folder / "orvandel-bench-own.cfg").string();
    SaveFileSafely(InstalledPath, Installed);
    SaveFileSafely(OwnPath, Own);
    TGalaxyConfig Config(TIniFile(OwnPath, {InstalledPath, TIniLayering::Sections}));
    for (auto _ : State)
        benchmark::DoNotOptimize(TemplateListText(Config));
    std::filesystem::remove(InstalledPath);
    std::filesystem::remove(OwnPath);
}
BENCHMARK(LayeredTemplateListing)->Arg(4000)->Unit(benchmark::kMillisecond);

// Apply of the definitions editor in the per-user folder, with the files: the installed
// definitions at the list limit, one production changed, only that key written to the
// user's file.
void LayeredDefinitionsApply(benchmark::State& State) {
    const std::filesystem::path Folder = std::filesystem::temp_directory_path();
    const std::string InstalledPath = (Folder / "orvandel-bench-installed.lst").string();
    const std::string OwnPath = (Folder / "orvandel-bench-own.lst").string();
    const std::string Text = DefinitionsText(static_cast<int>(State.range(0)));
    SaveFileSafely(InstalledPath, Text);
    std::filesystem::remove(OwnPath);
    const TIniFile File(OwnPath, {InstalledPath, TIniLayering::Keys});
    TDefinitionsCopy Copy = DefinitionsCopyFrom(Text);
    Copy.Productions[0].FullName = "Changed";
    for (auto _ : State)
        ApplyDefinitionsCopy(File, Copy);
    std::filesystem::remove(InstalledPath);
    std::filesystem::remove(OwnPath);
}
BENCHMARK(LayeredDefinitionsApply)->Arg(10000)->Unit(benchmark::kMillisecond);

// A chain of 10,000 corrections, listed: each template is resolved once.
void TemplateChainListing(benchmark::State& State) {
    std::string Text = "[T0]\r\nItem0=A,1,1,1,Base\r\n";
    for (int N = 1; N < 10000; ++N)
        Text += "[T" + std::to_string(N) + "]\r\nMode=CORRECTION\r\nParent=T" +
                std::to_string(N - 1) + "\r\n";
    const std::string Path =
        (std::filesystem::temp_directory_path() / "orvandel-bench-chain.cfg").string();
    SaveFileSafely(Path, Text);
    TGalaxyConfig Config(Path);
    for (auto _ : State)
        benchmark::DoNotOptimize(TemplateListText(Config));
    std::filesystem::remove(Path);
}
BENCHMARK(TemplateChainListing)->Unit(benchmark::kMillisecond);

// The store opened on a file whose first template is the deepest of N corrections over 3 N
// types: time and memory in proportion to the file.
void TemplateDeepChainOpen(benchmark::State& State) {
    const int Depth = static_cast<int>(State.range(0));
    std::string Text;
    for (int N = Depth; N >= 1; --N)
        Text += "[T" + std::to_string(N) + "]\r\nMode=CORRECTION\r\nParent=T" +
                std::to_string(N - 1) + "\r\nItem1=REMOVE,0\r\n";
    Text += "[T0]\r\n";
    for (int N = 0; N < 3 * Depth; ++N)
        Text += "Item" + std::to_string(N) + "=A,1,1,1,N\r\n";
    const std::string Path =
        (std::filesystem::temp_directory_path() / "orvandel-bench-deep-chain.cfg").string();
    SaveFileSafely(Path, Text);
    for (auto _ : State)
        benchmark::DoNotOptimize(TGalaxyConfig(Path).Types.Count());
    std::filesystem::remove(Path);
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size()));
}
BENCHMARK(TemplateDeepChainOpen)->Arg(1300)->Arg(5200)->Unit(benchmark::kMillisecond);

// A definitions file of N MB, nearly all of it empty lines, read into a snapshot.
void PaddedSettingsSnapshot(benchmark::State& State) {
    const std::string Text = "[Production]\r\nCount=1\r\n" +
                             std::string(static_cast<size_t>(State.range(0)) << 20, '\n') +
                             "Prod1=Drive,\"Drive_research\"\r\n";
    for (auto _ : State)
        benchmark::DoNotOptimize(
            TIniSnapshot(Text, "Define.lst").ReadString("Production", "Prod1", ""));
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size()));
}
BENCHMARK(PaddedSettingsSnapshot)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// The ID=full name table of N production items, as an exchange export builds it.
void ProductionNameTable(benchmark::State& State) {
    std::vector<TProductionItem> Items;
    for (int N = 0; N < State.range(0); ++N)
        Items.push_back({"Item" + std::to_string(N), "Full_name_" + std::to_string(N)});
    for (auto _ : State)
        benchmark::DoNotOptimize(ProductionNameList(Items));
}
BENCHMARK(ProductionNameTable)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
