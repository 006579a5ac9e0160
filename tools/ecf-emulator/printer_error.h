// A refused command: the ST1/ST2 bits and the ST3 code the printer answers with. Handlers
// throw it; the server turns it into the reply. The named factories hold the usual pairings.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "ecf-emulator/frame.h"

namespace zorv::emulator {

// ST1 bits.
constexpr uint8_t kSt1ParamCount = 0x01;  // número de parâmetros inválido
constexpr uint8_t kSt1CouponOpen = 0x02;  // cupom aberto
constexpr uint8_t kSt1NoSuchCmd = 0x04;   // comando inexistente
constexpr uint8_t kSt1NotEsc = 0x08;      // primeiro dado não foi ESC
constexpr uint8_t kSt1PrinterError = 0x10;
constexpr uint8_t kSt1ClockError = 0x20;
constexpr uint8_t kSt1PaperLow = 0x40;
constexpr uint8_t kSt1PaperOut = 0x80;
// ST2 bits.
constexpr uint8_t kSt2NotExecuted = 0x01;
constexpr uint8_t kSt2OwnerMissing = 0x02;
constexpr uint8_t kSt2CancelRefused = 0x04;
constexpr uint8_t kSt2AliquotsFull = 0x08;
constexpr uint8_t kSt2AliquotMissing = 0x10;
constexpr uint8_t kSt2RamError = 0x20;
constexpr uint8_t kSt2FiscalMemoryFull = 0x40;
constexpr uint8_t kSt2ParamType = 0x80;

// ST3 codes the emulator gives.
enum St3 : uint16_t {
    kSt3Ok = 0,
    kSt3InvalidCommand = 1,
    kSt3ParamCount = 3,
    kSt3ParamType = 4,
    kSt3AliquotsFull = 5,
    kSt3CouponOpen = 7,
    kSt3CouponClosed = 8,
    kSt3PaperOut = 11,
    kSt3AliquotMissing = 14,
    kSt3AdjustmentAboveTotal = 16,
    kSt3CouponWithoutItem = 17,
    kSt3NotDone = 18,
    kSt3NoRoomForPayment = 19,
    kSt3PaymentMissing = 20,
    kSt3PaymentsClosed = 22,
    kSt3NotTotalized = 23,
    kSt3OpenWithoutItem = 25,
    kSt3CancelNotRightAfter = 26,
    kSt3AlreadyCancelled = 27,
    kSt3LinkedNotAllowed = 28,
    kSt3NoNonFiscalOpen = 30,
    kSt3NonFiscalNotProgrammed = 34,
    kSt3NonFiscalWithoutItem = 35,
    kSt3PaymentNotGiven = 37,
    kSt3PaymentDiffers = 38,
    kSt3ReportNotProgrammed = 41,
    kSt3NonFiscalOpen = 48,
    kSt3BadFirstDate = 52,
    kSt3BadLastDate = 53,
    kSt3BadFirstZ = 54,
    kSt3BadLastZ = 55,
    kSt3MovementToday = 62,
    kSt3BlockedByZ = 63,
    kSt3AwaitingZ = 66,
    kSt3NonFiscalProgrammed = 6,
    kSt3ReportProgrammed = 40,
    kSt3NullNonFiscal = 70,
    kSt3NonFiscalAdjustmentAbove = 71,
    kSt3NoReport = 101,
    kSt3BlankName = 111,
    kSt3NullSale = 85,
    kSt3NullPayment = 90,
    kSt3BadDateTime = 100,
    kSt3BadNonFiscalNumber = 102,
    kSt3BadReportNumber = 105,
    kSt3ItemMissing = 115,
    kSt3SurchargeAboveItem = 118,
    kSt3DiscountAboveItem = 119,
    kSt3ItemSurchargeDone = 121,
    kSt3ItemDiscountDone = 122,
    kSt3DstOnlyAfterZ = 156,
    kSt3AlreadySubtotalled = 169,
    kSt3NullSurcharge = 173,
    kSt3NullDiscount = 174,
    kSt3NoChequeReader = 193,
    kSt3NullAliquot = 194,
};

class PrinterError : public std::runtime_error {
  public:
    PrinterError(uint8_t st1, uint8_t st2, uint16_t st3, bool statusOnly = false)
        : std::runtime_error("printer error"), status_{st1, st2, st3}, statusOnly_(statusOnly) {}
    Status status() const { return status_; }
    // The reply is the status bytes alone, without the payload the command would announce.
    bool statusOnly() const { return statusOnly_; }

    static PrinterError NoSuchCommand() { return {kSt1NoSuchCmd, 0, kSt3InvalidCommand}; }
    static PrinterError ParamCount() { return {kSt1ParamCount, 0, kSt3ParamCount}; }
    static PrinterError ParamType() { return {0, kSt2ParamType, kSt3ParamType}; }
    // A register or sub-command of newer firmware that this printer does not have: it answers
    // "tipo de parâmetro inválido" with its status bytes and nothing else.
    static PrinterError NotInThisFirmware() { return {0, kSt2ParamType, kSt3ParamType, true}; }
    static PrinterError CouponOpen() { return {kSt1CouponOpen, kSt2NotExecuted, kSt3CouponOpen}; }
    static PrinterError AliquotMissing() { return {0, kSt2AliquotMissing, kSt3AliquotMissing}; }
    static PrinterError CancelRefused(uint16_t st3) { return {0, kSt2CancelRefused, st3}; }
    // Every other refusal: "comando não executado" with the reason in ST3.
    static PrinterError NotExecuted(uint16_t st3) { return {0, kSt2NotExecuted, st3}; }

  private:
    Status status_;
    bool statusOnly_;
};

}  // namespace zorv::emulator
