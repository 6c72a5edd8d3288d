#pragma once
// The texts a file transfer (and a wait on the organ) shows, written once. Format strings are printf formats ("%%" shows
// as one percent sign).
namespace harmovel::transfer_text {

// Progress box titles.
inline constexpr char kWaitingTitle[] = "  Waiting...";
inline constexpr char kErasingTitle[] = "  Erasing...";
inline constexpr char kUploadingTitle[] = "  Uploading:   ";            // + file name
inline constexpr char kInstallingTitle[] = "  Installing:   ";          // + file name + kInstallingTitleEnd
inline constexpr char kInstallingTitleEnd[] = "    Please, Wait...";
inline constexpr char kSendingTitleFormat[] = "  Sending %s";            // the organ takes the packets
inline constexpr char kDownloadingTitleFormat[] = "  Downloading:   %s";
inline constexpr char kRawUploadTitle[] = " Uploading firmware...";
inline constexpr char kConfigUploadTitle[] = " Uploading configuration...";

// Status line of the main view while a file goes to the organ.
inline constexpr char kFileCaptionFormat[] = "File:%20.20s";
inline constexpr char kErasingValue[] = "Erasing...               ";
inline constexpr char kInstallingValue[] = "Installing...            ";
inline constexpr char kSendingValueFormat[] = "Sending...           %3.2d%%";
inline constexpr char kUploadingValueFormat[] = "Uploading...         %3.2d%%";
inline constexpr char kCompleteValueFormat[] = "Complete!!!          100%%";
inline constexpr char kErrorValue[] = "Error!!!";
inline constexpr char kStoppedValue[] = "Stopped";   // the user closed the box

// Failures the transfer finds itself (error box).
inline constexpr char kNotReady[] =
    "The organ did not say it is ready to receive the file. \nNothing was sent. ";
inline constexpr char kNoAnswerFormat[] =
    "The organ did not answer for %d seconds. \nThe transfer was stopped. ";
inline constexpr char kRefusedFormat[] =
    "The organ refused the same data %d times in a row. \nThe transfer was stopped. ";
inline constexpr char kDamagedFormat[] =
    "The data from the organ arrived damaged %d times in a row. \nThe download was stopped and nothing was "
    "saved. ";
inline constexpr char kWrongPacketFormat[] =
    "The organ sent part %d of the file where part %d was due. \nThe download was stopped and nothing was "
    "saved. ";
inline constexpr char kEndedEarlyFormat[] =
    "The organ ended the file after %zu of its %zu bytes. \nThe download was stopped and nothing was saved. ";
inline constexpr char kNoResultFormat[] =
    "The organ did not answer for %d seconds. \nIt may not have done what was asked. ";
inline constexpr char kTooLongFormat[] =
    "The transfer did not end within %d seconds, the most a file of this size may take. \nThe transfer was "
    "stopped. ";
inline constexpr char kTooManyWaitsFormat[] =
    "The organ asked to wait %d times. \nThe transfer was stopped. ";
inline constexpr char kNoProgressFormat[] =
    "The organ reported no progress for %d seconds. \nIt may not have taken the file. ";
inline constexpr char kCompleteEarly[] =
    "The organ reported the file complete before all of it was sent. \nThe transfer was stopped. ";
inline constexpr char kPastLengthFormat[] =
    "The organ sent more than the %zu bytes it announced. \nThe download was stopped and nothing was saved. ";
inline constexpr char kRepeatedFormat[] =
    "The organ sent part %d of the file %d times. \nThe download was stopped and nothing was saved. ";
inline constexpr char kReadFailedFormat[] =  // the reason the file's source gives
    "The file could not be read: %s. \nThe transfer was stopped. ";
inline constexpr char kTooLargeFormat[] =
    "The file is too large to be sent to the organ (%zu bytes). \nNothing was sent. ";

}  // namespace harmovel::transfer_text
