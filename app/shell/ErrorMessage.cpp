// The table of the viewer's error codes and the box that shows them.
#include "app/shell/ErrorMessage.h"

#include <iterator>

#include "foundation/lang/ErrorBox.h"
#include "foundation/lang/LangStrings.h"
#include "platform/window/Window.h"

namespace ost {
namespace {

// Code, shown number, style, string id, buttons, the built-in English text of the string.
constexpr SErrorRow kRows[] = {
    {0, 2, kStyleError, 0, MB_OK, nullptr},
    {2, 211, kStyleError, 0, MB_OK, nullptr},
    {3, 212, kStyleError, 0, MB_OK, nullptr},
    {4, 213, kStyleError, 0, MB_OK, nullptr},
    {5, 217, kStyleError, 0, MB_OK, nullptr},
    {6, 218, kStyleError, 0, MB_OK, nullptr},
    {7, 214, kStyleError, 0, MB_OK, nullptr},
    {8, 250, kStyleError, 6027, MB_OK, u"Failed to start Adobe Reader."},
    {9, 3106, kStyleError, 6004, MB_OK, u"Data does not exist."},
    {10, 3107, kStyleError, 6005, MB_OK, u"Channel does not exist."},
    {11, 3108, kStyleWarning, 6000, MB_OKCANCEL, u"This file already exists.\nReplace existing file?"},
    {12, 3109, kStyleError, 6001, MB_OK, u"This name's directory already exists."},
    {13, 3110, kStyleError, 6002, MB_OK, u"Can't overwrite to file."},
    {14, 3111, kStyleError, 6003, MB_OK, u"Can't write to file."},
    {15, 3112, kStyleError, 6006, MB_OK, u"Cannot open the Clipboard."},
    {16, 3113, kStyleError, 6007, MB_OK, u"Cannot empty the Clipboard."},
    {17, 3114, kStyleError, 6008, MB_OK, u"Unable to set Clipboard data."},
    {18, 3115, kStyleError, 6009, MB_OK, u"Too many data."},
    {19, 3115, kStyleWarning, 6010, MB_YESNO,
     u"Converting operation exceeded the limitation of MS Excel.\nContinue converting?"},
    {20, 3115, kStyleWarning, 6011, MB_YESNO,
     u"Converting operation exceeded the limitation of Lotus 1-2-3.\nContinue converting?"},
    {21, 3118, kStyleError, 6012, MB_OK, u"CRC illegal !"},
    {22, 3119, kStyleError, 6013, MB_OK, u"This record have already been signed."},
    {23, 3120, kStyleError, 6014, MB_OK, u"Not registered user."},
    {24, 3121, kStyleError, 6015, MB_OK, u"There is no signature no."},
    {25, 3122, kStyleError, 6016, MB_OK, u"%dtimes password input failure."},
    {26, 3123, kStyleError, 6017, MB_OK, u"%dtimes password input failure.The user will be disable."},
    {27, 3124, kStyleError, 6018, MB_OK, u"%s File is not found."},
    {28, 3125, kStyleError, 6019, MB_OK, u"Cannot perform authentication. There is a problem with the KDC server."},
    {29, 3126, kStyleWarning, 6020, MB_OK,
     u"You cannot sign because the signature information of the files in the batch is inconsistent."},
    {30, 3127, kStyleWarning, 6021, MB_OK,
     u"Cannot be displayed because two or more files that contain the same batch data exist in the specified folder."},
    {31, 3128, kStyleWarning, 6022, MB_OK, u"The file does not exist."},
    {32, 3129, kStyleWarning, 6023, MB_OK,
     u"Cannot link and display data because some of them have already been displayed."},
    {33, 3130, kStyleInformation, 6024, MB_OKCANCEL, u"Do you want to sign this record?"},
    {34, 3131, kStyleInformation, 6025, MB_OKCANCEL, u"Do you want to cancel?"},
    {35, 3132, kStyleError, 6026, MB_OK, u"Failed to start Hardware Configurator."},
    {36, 3133, kStyleError, 6028, MB_OK, u"Insufficient memory to display all files."},
    {37, 3134, kStyleError, 6029, MB_OK, u"Preauthentication failed."},
    {38, 3135, kStyleError, 6030, MB_OK, u"Template file is abnormal."},
    {39, 3136, kStyleInformation, 6031, MB_OK,
     u"The saved display conditions will be deleted when Zize Zuvovov Aradurad closed."},
    {40, 3141, kStyleError, 6033, MB_OK, u"Failed to download file from the server."},
    {41, 3137, kStyleInformation, 6034, MB_OK, u"Failed to open data file. Use default information to display."},
    {42, 3138, kStyleInformation, 6035, MB_OK,
     u"Report file and data file information mismatch. Use default information to display."},
    {43, 3150, kStyleInformation, 6044, MB_OK,
     u"There is an analysis channel that has an analysis error. Check the status display of the AI analyzer."},
    {44, 3146, kStyleError, 6037, MB_OK,
     u"Cannot be executed because the target group is learning to detect discomfort."},
    {45, 3145, kStyleError, 6038, MB_OK,
     u"A learning model that already exists in the target group is being used by another group in the target project."},
    {46, 3148, kStyleError, 6039, MB_OK, u"This function is not possible at this time."},
    {47, 3149, kStyleError, 6043, MB_OK,
     u"All data of channels in the specified period is OFF or invarid. Set the corresponding channel to None in the "
     u"display group setting on the viewer."},
    {48, 3142, kStyleError, 6041, MB_OK,
     u"Cannot learn because the specified period is short. Please set so that the number of data from the start to the "
     u"end is 100 or more."},
    {49, 3143, kStyleError, 6042, MB_OK,
     u"You cannot study because the specified period is too long. Please set so that the number of data from the start "
     u"to the end is 10000 or less."},
    {50, 3153, kStyleError, 7438, MB_OK, u"The file is read-only."},
    {51, 3152, kStyleError, 6045, MB_OK, u"Failed to reflect a learning model."},
    {52, 3154, kStyleError, 33068, MB_OK, u"Failed to add the learning period. Add the period from the same file."},
    {53, 3155, kStyleError, 33069, MB_OK, u"Failed to add the learning period. Add the period from the same group."},
    {54, 3156, kStyleError, 33070, MB_OK,
     u"Failed to add the learning period. The maximum number of allowed periods has been reached."},
    {55, 3157, kStyleError, 33071, MB_OK, u"At least one period is required."},
    {56, 3158, kStyleError, 33072, MB_OK, u"The dialog is closed because the target file has been changed."},
    {57, 3159, kStyleError, 33073, MB_OK,
     u"Cannot learn because the number of data is short. Please set so that the total number of data from the period 1 "
     u"to the period 3 is 100 or more."},
    {58, 3160, kStyleError, 33074, MB_OK,
     u"Cannot learn because the number of data is too many. Please set so that the total number of data from the "
     u"period 1 to the period 3 is 10000 or less."},
    {59, 3161, kStyleError, 6050, MB_OK, u"Preauthentication failed.(CrossRealm)"},
    {60, 3162, kStyleError, 6051, MB_OK,
     u"Cannot perform authentication. There is a problem with the KDC server.(CrossRealm)"},
    {61, 3163, kStyleInformation, 33168, MB_OKCANCEL, u"Do you want to run the operation?"},
    {62, 3164, kStyleInformation, 33169, MB_OK, u"Password changed."},
    {64, 3166, kStyleWarning, 33171, MB_OKCANCEL, u"Current settings will be discarded. OK?"},
    {65, 3167, kStyleError, 33172, MB_OK, u"It is not currently ready to stop."},
    {66, 3168, kStyleError, 33173, MB_OK, u"The password is incorrect"},
    {67, 3169, kStyleError, 33174, MB_OK, u"The new password and the comfirmed password does not match."},
    {68, 3170, kStyleError, 33175, MB_OK, u"Cannot use the previous password"},
    {69, 3171, kStyleError, 33176, MB_OK, u"Please enter your password in alphanumeric characters"},
    {70, 3172, kStyleError, 33177, MB_OK, u"Password enter at least 6 characters"},
    {73, 3175, kStyleError, 33192, MB_OK,
     u"Failed in execute. The administrator authority is required. Please run as administrator and restart."},
    {74, 3177, kStyleInformation, 33193, MB_OKCANCEL, u"Do you want to STOP the operation?"},
    {75, 3176, kStyleError, 33196, MB_OK,
     u"Search folder and output folder settings are duplicated. Do not duplicate."},
    {76, 3178, kStyleWarning, 33218, MB_OK, u"File status is abnormal."},
};

}  // namespace

const SErrorRow* ErrorRows(int& count) {
  count = int(std::size(kRows));
  return kRows;
}

const SErrorRow* FindErrorRow(int code) {
  if (code < 0 || code > 76) return nullptr;
  for (const SErrorRow& row : kRows)
    if (row.code == code) return &row;
  return nullptr;
}

HWND CErrorMessage::Owner() const {
  if (frame_ && IsWindow(frame_) && !IsWindowEnabled(frame_)) {
    HWND popup = GetLastActivePopup(frame_);
    if (popup) return popup;
  }
  return frame_;
}

int CErrorMessage::Show(int code, const char16_t* extra) const {
  const SErrorRow* row = FindErrorRow(code);
  if (!row) return 0;
  const HWND owner = Owner();
  if (row->stringId == 0) return ShowTableMessage(owner, row->shownNumber, row->buttons, extra);
  CString message;
  if (extra)
    message = extra;
  else if (!LoadLangString(row->stringId, &message) && row->builtInText)
    message = row->builtInText;
  return ShowCodeMessageBox(owner, row->shownNumber, row->style, message, row->buttons);
}

int CPostedErrorBoxes::OnShowErrorMessage(int code, const char16_t* extra) {
  if (showing_) return 1;
  showing_ = true;
  presenter_.Show(code, extra);
  showing_ = false;
  return 1;
}

}  // namespace ost
