// Where the program's files live. The program's folder is $ZORVECF_HOME when set, else the
// folder of the executable when this user may write there (a build or demo tree), else the
// user's data folder (an installed package); the shops' "C:\Zorv\ZorvECF\..." tree maps onto
// that folder.
#pragma once

#include <functional>
#include <string>

namespace zorv {

// What the choice of the program's folder depends on, read from the environment and the
// system by ProgramFolder(); tests fill it in themselves.
struct FolderInputs {
    std::string zorvecfHome;       // $ZORVECF_HOME
    std::string executableFolder;  // the running executable's folder
    std::string xdgDataHome;       // $XDG_DATA_HOME
    std::string home;              // $HOME
};

// The user's data folder: "$XDG_DATA_HOME/ZorvECF" when that variable holds an absolute
// path, else "$HOME/.local/share/ZorvECF".
std::string UserDataFolder(const FolderInputs& inputs);

// The program's folder for these inputs, `writable` telling whether a folder may be written.
std::string ProgramFolderFor(const FolderInputs& inputs,
                             const std::function<bool(const std::string&)>& writable);

// The program's folder of this run, without a trailing slash.
std::string ProgramFolder();

// The installed package's own library folder ("<executable's folder>/../lib/<arch>/zorvecf"),
// where the package's maker's library lives; "" when the program does not run from a package.
std::string PackageLibraryFolder();

// The folders below the program's folder that the program writes into.
constexpr const char* kProgramSubfolders[] = {"Dados", "Backup", "Arquivos"};

// Creates the program's folder and its subfolders when missing. Raises std::runtime_error
// naming the folder, in Portuguese, when one cannot be created.
void CreateProgramFolders();

// A Windows path under "C:\Zorv\ZorvECF\" becomes the same path under the program's folder
// ("C:\Zorv\ZorvECF\Dados\ZorvECF.abs" → "<folder>/Dados/ZorvECF.abs"); any other
// drive path has its drive dropped and "\" turned into "/"; a POSIX path stays as it is.
std::string TranslatePath(const std::string& path);

// A file name as the program's own files are named: one with ":\" or an absolute path is
// translated and used as given; anything else is relative to the program's folder.
std::string ResolveProgramFile(const std::string& name);

}  // namespace zorv
