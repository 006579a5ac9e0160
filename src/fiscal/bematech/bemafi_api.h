// The functions of the printer maker's library as the Bematech driver calls them: their
// exact names and C signatures. Strings are NUL-terminated single-byte text; every function
// answers 1 on success or a negative code of the library's result table (0: communication).
// The driver looks them up at run time; the tree's own library defines them.
#pragma once

#if defined(_WIN32)
#define BEMAFI_CALL __stdcall
#else
#define BEMAFI_CALL
#endif

extern "C" {

// Version "a,b,c,d" into a buffer of 10 characters.
using Bematech_FI_VersaoDll_t = int BEMAFI_CALL(char* Versao);
// Reads the library's INI file (BemaFi32.INI in the library's folder) again.
using Bematech_FI_ReloadINIFile_t = int BEMAFI_CALL();
// Opens and closes the port named in the INI file; -4 when the INI file is missing.
using Bematech_FI_AbrePortaSerial_t = int BEMAFI_CALL();
using Bematech_FI_FechaPortaSerial_t = int BEMAFI_CALL();
// The fiscal file of the detail-tape memory for a period. Tipo "D" (dates dd/mm/yyyy),
// "Z" (4-digit reduction numbers) or "C" (6-digit COOs); Finalidade 1 is the Ato Cotepe
// 17/04 layout. Origem empty: read the printer; else a file made by DownloadMFD.
using Bematech_FI_ArquivoMFDPath_t = int BEMAFI_CALL(const char* Origem, const char* Destino,
                                                     const char* Inicial, const char* Final,
                                                     const char* Tipo, const char* Usuario,
                                                     int Finalidade, const char* ChavePublica,
                                                     const char* ChavePrivada, int ArquivoUnico);
// The detail-tape memory into a file. Tipo "0": all of it; "1": the dates Inicial..Final.
using Bematech_FI_DownloadMFD_t = int BEMAFI_CALL(const char* Arquivo, const char* Tipo,
                                                  const char* Inicial, const char* Final,
                                                  const char* Usuario);
// The CAT 52 file of one day (dd/mm/yyyy) from a file made by DownloadMFD, written in the
// folder of that file under the CAT 52 name of the day.
using Bematech_FI_GeraRegistrosCAT52MFD_t = int BEMAFI_CALL(const char* ArquivoMFD,
                                                            const char* Data);
// The text image of the documents of a period ("D") or COO range ("C").
using Bematech_FI_EspelhoMFD_t = int BEMAFI_CALL(const char* Arquivo, const char* Inicial,
                                                 const char* Final, const char* Tipo,
                                                 const char* Usuario, const char* ChavePublica,
                                                 const char* ChavePrivada);
// The fiscal memory into a file.
using Bematech_FI_DownloadMF_t = int BEMAFI_CALL(const char* Arquivo);
// The Sintegra file of one month (mm, yyyy) with the company's data.
using Bematech_FI_RelatorioSintegraMFD_t =
    int BEMAFI_CALL(int Registros, const char* Arquivo, const char* Mes, const char* Ano,
                    const char* RazaoSocial, const char* Endereco, const char* Numero,
                    const char* Complemento, const char* Bairro, const char* Cidade,
                    const char* CEP, const char* Telefone, const char* Fax, const char* Contato);
// The complete SPED registers of a period from a file made by DownloadMFD.
using Bematech_FI_GeraRegistrosSpedCompleto_t = int BEMAFI_CALL(
    const char* ArquivoMFD, const char* Arquivo, const char* Inicial, const char* Final,
    const char* Perfil, const char* CodigoFinalidade, const char* RazaoSocial, const char* CNPJ,
    const char* UF, const char* IE, const char* CodigoMunicipio, const char* IM);

}  // extern "C"
