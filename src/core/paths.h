// Where the program's files live. The program's folder is $ZORVECF_HOME when set, else the
// folder of the executable; the shops' "C:\Zorv\ZorvECF\..." tree maps onto that folder.
#pragma once

#include <string>

namespace zorv {

// The program's folder, without a trailing slash.
std::string ProgramFolder();

// A Windows path under "C:\Zorv\ZorvECF\" becomes the same path under the program's folder
// ("C:\Zorv\ZorvECF\Dados\ZorvECF.abs" → "<folder>/Dados/ZorvECF.abs"); any other
// drive path has its drive dropped and "\" turned into "/"; a POSIX path stays as it is.
std::string TranslatePath(const std::string& path);

// A file name as the program's own files are named: one with ":\" or an absolute path is
// translated and used as given; anything else is relative to the program's folder.
std::string ResolveProgramFile(const std::string& name);

}  // namespace zorv
