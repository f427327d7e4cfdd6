// The error box's tables in its nine languages: the captions of the three styles and the
// numbered messages. One row per code holds the message in every language, so that a code's
// style is the same in all of them.
#include "foundation/lang/ErrorBox.h"

namespace ost {

namespace {

// Indexed by style, in the order of kStyleError, kStyleWarning and kStyleInformation.
// kStylePrefixes and the inner dimension of kCaptions share this index, so a style that is added
// or moved has to change in all three, and in the range check of GetMessageStyle.
constexpr uint32_t kStyleIcons[3] = {MB_ICONERROR, MB_ICONWARNING, MB_ICONINFORMATION};
// The letters do not depend on the language: a box for code 212 starts with "E0212" in all nine.
constexpr const char16_t* kStylePrefixes[3] = {u"E", u"W", u"M"};

// Columns in the order of ErrorBoxLanguage.
constexpr const char16_t* kCaptions[kErrorBoxLanguageCount][3] = {
    {u"Error", u"Warning", u"Information"},
    {u"ｴﾗｰ", u"警告", u"情報"},
    {u"错误", u"警告", u"信息"},
    {u"錯誤", u"警告", u"訊息"},
    {u"Fehler", u"Warnung", u"Informationen"},
    {u"Erreur", u"Prévenir", u"Information"},
    {u"Errore", u"Attenzione", u"Informazione"},
    {u"에러", u"경보", u"정보"},
    {u"Ошибка", u"Предупреждение", u"Информация"},
};

// A message before a language is picked. CodeTableOf takes one column out of these rows to make
// the SCodeMessage entries that callers see.
struct SCodeRow {
  int code;
  int style;
  // The position is the value of the ErrorBoxLanguage enumerator, so messages[1] is Japanese and
  // messages[8] Russian. Reordering the enum without these lists would still compile and show
  // texts in the wrong language. A list with fewer than nine texts would end in null pointers.
  const char16_t* messages[kErrorBoxLanguageCount];
};

// The size comes from kCodeTableSize, so a new row needs that constant raised too: one row too
// many does not compile, while one too few leaves a zeroed row at the end, with code 0 and null
// messages, which a lookup of code 0 would match. Codes have to stay unique, because
// LookupCodeMessage stops at the first match; their order does not matter to it. The last row,
// 1102, is the one warning here, and as its text asks a question, the caller's `type` has to bring
// the buttons to answer it.
constexpr SCodeRow kCodeRows[kCodeTableSize] = {
    {1,
     0,
     {u"Insufficient Memory.", u"ﾒﾓﾘが足りません｡", u"内存容量不足", u"內存記憶不足", u"Speicher nicht ausreichend.",
      u"Mémoire insuffisante.", u"Memoria insufficiente", u"메모리가 부족합니다.", u"Недостаточно памяти"}},
    {2,
     0,
     {u"Insufficient Memory.Please close at once.", u"ﾒﾓﾘが足りません｡直ちに終了してください｡",
      u"内存容量不足，请立即停止", u"內存記憶不足，請立即停止", u"Speicher nicht ausreichend. Bitte sofort schließen.",
      u"Mémoire insuffisante. Fermer tout de suite SVP.", u"Memoria insufficiente. Chiudere",
      u"메모리가 부족합니다.즉시 종료해 주세요.", u"Недостаточно памяти. Пожалуйста, немедленно закройте."}},
    {3,
     0,
     {u"Can't open shared memory.", u"共有ﾒﾓﾘがｵｰﾌﾟﾝできません｡", u"不能打开共享内存", u"不能開啟共享內存",
      u"Gemeinsam genutzter Speicher kann nicht geöffnet werden.", u"Ne peut être ouvert en mémoire partagée.",
      u"Impossibile aprire memoria condivisa", u"공유메모리를 오픈할 수 없습니다.",
      u"Невозможно открыть общую память."}},
    {101,
     0,
     {u"Can't be executed by itself.", u"単独起動出来ません｡", u"不能独立运行", u"不能獨立運行",
      u"Kann nicht unabhängig ausgeführt werden.", u"Ne peut être exécuté seul.", u"Non può essere eseguito da solo",
      u"단독기동 할 수 없습니다.", u"Не  может быть запущено отдельно."}},
    {201,
     0,
     {u"Can't open.No TARVESKO binary file.", u"TARVESKOﾊﾞｲﾅﾘﾌｫｰﾏｯﾄではありません｡", u"不是Tarvesko的二进制格式",
      u"不是Tarvesko的二進制格式", u"Öffnen nicht möglich. Keine TARVESKO-Binärdatei.",
      u"Un fichier autre que binaire TARVESKO ne peut être ouvert.", u"Impossibile aprire. No File binario Tarvesko",
      u"TARVESKO바이너리 포맷이 아닙니다.", u"Невозможно открыть.  Отсутствует бинарный файл TARVESKO"}},
    {202,
     0,
     {u"Can't open.No MOLREN binary file.", u"MOLRENﾊﾞｲﾅﾘﾌｫｰﾏｯﾄではありません｡", u"不是MOLREN的二进制格式",
      u"不是MOLREN的二進制格式", u"Öffnen nicht möglich. Keine MOLREN-Binärdatei.",
      u"Un fichier autre que binaire MOLREN ne peut être ouvert.", u"Impossibile aprire. No File binario Molren",
      u"MOLREN바이너리 포맷이 아닙니다.", u"Невозможно открыть.  Отсутствует бинарный файл MOLREN"}},
    {203,
     0,
     {u"No data available.", u"ﾃﾞｰﾀがありません｡", u"数据数为0", u"數據數為0", u"Keine Daten verfügbar.",
      u"Aucune donnée disponible.", u"Nessun dato disponibile", u"데이터가 없습니다.", u"Нет доступных  данных"}},
    {211,
     0,
     {u"Can't write to file.", u"ﾌｧｲﾙに書き込めません｡", u"写入文件错误", u"寫入檔案錯誤",
      u"Schreiben zur Datei nicht möglich.", u"Ecriture impossible.", u"Impossibile scrivere su file",
      u"파일에 기입할 수 없습니다.", u"Запись в файл невозможна."}},
    {212,
     0,
     {u"Can't read file.", u"ﾌｧｲﾙが読み込めません｡", u"读入文件错误", u"讀入檔案錯誤", u"Lesen der Datei nicht möglich",
      u"Lecture impossible.", u"Impossibile leggere il file", u"파일을 읽을 수 없습니다.",
      u"Чтение файла невозможно."}},
    {213,
     0,
     {u"Can't open file.", u"ﾌｧｲﾙがｵｰﾌﾟﾝ出来ません｡", u"打开文件错误", u"開啟檔案錯誤",
      u"Öffnen der Datei nicht möglich.", u"Ouverture fichier impossible.", u"Impossibile aprire il file",
      u"파일을 열 수 없습니다,", u"Открытие файла невозможно."}},
    {214,
     0,
     {u"Insufficient disk capacity.", u"空き容量が足りません｡", u"磁盘空间不足", u"磁盤空間不足",
      u"Unzureichende Festplattenkapazität.", u"Capacité disque insuffisante.", u"Disco pieno.",
      u"빈 용량이 부족합니다.", u"Недостаточный  объем диска."}},
    {215,
     0,
     {u"No such file.", u"指定ﾌｧｲﾙがありません｡", u"文件不存在", u"檔案不存在", u"Keine solche Datei vorhanden.",
      u"Fichier introuvable.", u"Nessun file", u"지정 파일이 없습니다.", u"Нет такого файла."}},
    {216,
     0,
     {u"Illegal file name.", u"ﾌｧｲﾙ名が不正です｡", u"非法的文件名", u"非法的檔案名", u"Illegaler Dateiname.",
      u"Nom de fichier incorrect.", u"Nome file illegale", u"파일명을 알 수 없습니다.", u"Недопустимое имя файла."}},
    {217,
     0,
     {u"Unsupported file.", u"扱えないﾌｧｲﾙです｡", u"不支持的文件格式", u"不支持的檔案格式",
      u"Datei wird nicht unterstützt.", u"Fichier non reconnu.", u"File non supportato", u"취급할 수 없는 파일입니다.",
      u"Неподдерживаемый файл."}},
    {218,
     0,
     {u"No such folder.", u"指定ﾌｫﾙﾀﾞが存在しません｡", u"指定的文件夹不存在", u"指定的檔案夾不存在", u"No such folder.",
      u"No such folder.", u"No such folder.", u"No such folder.", u"No such folder."}},
    {401,
     0,
     {u"Communication error.", u"通信ｴﾗｰです｡", u"通讯错误", u"通訊錯誤", u"Kommunikationsfehler.",
      u"Erreur de communication.", u"Errore di comunicazione", u"통신에러 입니다.", u"Ошибка связи."}},
    {402,
     0,
     {u"Communication error.", u"通信ﾀｲﾑｱｳﾄです｡", u"通讯超时", u"通訊逾時", u"Kommunikationsfehler.",
      u"Erreur de communication.", u"Errore di comunicazione", u"통신 타임 아웃입니다.", u"Ошибка связи."}},
    {403,
     0,
     {u"Can't open communication port.", u"通信ｵｰﾌﾟﾝｴﾗｰです｡", u"打开串口通讯错误", u"開啟串埠通訊錯誤",
      u"Kommunikationsanschluss kann nicht geöffnet werden", u"Impossible d'ouvrir le port de communication.",
      u"Impossibile aprire porta di comunicazione", u"통신 오픈 에러입니다.", u"Невозможно  открыть порт связи."}},
    {404,
     0,
     {u"Can't load DLL of GPIB.", u"GPIBﾗｲﾌﾞﾗﾘのDLLがﾛｰﾄﾞ出来ません｡", u"GPIB.DLL载入失败", u"GPIB.DLL載入失敗",
      u"DLL von GPIB kann nicht geöffnet werden.", u"Des DLL de GPIB ne peuvent être chargées.",
      u"Impossibile caricare DLL di GPIB", u"GPIB라이브러리의 DLL을 로드할 수 없습니다.",
      u"Невозможно загрузить DLL для GPIB."}},
    {1102,
     1,
     {u"Converted data file will be overwritten. OK?", u"上書きされる可能性のあるﾌｧｲﾙが存在します｡実行しますか?",
      u"相同文件名存在，是否覆盖", u"相同檔案名存在，是否覆蓋", u"Die umgewandelte Datendatei wird überschrieben. OK?",
      u"Le fichier des données converties sera écrasé. OK?", u"File di dati convertiti sarà sovrascritto. OK ?",
      u"덮어쓸 가능성이 있는 파일이 존재합니다.시행합니까?", u"Преобразованный файл данных будет перезаписан. ОК?"}},
};

}  // namespace

// Gathers caption, prefix and icon of each style for one language. For German, whose value is 4,
// entry 1 becomes "Warnung", "W" and MB_ICONWARNING. The array is returned by value, but its
// pointers lead to literals that last as long as the program, so they stay valid after the array
// is gone.
std::array<SMessageStyle, 3> CaptionTableOf(ErrorBoxLanguage language) {
  // Used directly as an array index, so `language` has to be one of the nine enumerators;
  // ErrorBoxLanguageOf returns no other value.
  const int column = static_cast<int>(language);
  std::array<SMessageStyle, 3> table{};
  for (int s = 0; s < 3; ++s) table[s] = {kCaptions[column][s], kStylePrefixes[s], kStyleIcons[s]};
  return table;
}

// Keeps the row order of kCodeRows, so an index stands for the same code in every language and
// only the message pointer differs.
std::array<SCodeMessage, kCodeTableSize> CodeTableOf(ErrorBoxLanguage language) {
  const int column = static_cast<int>(language);
  std::array<SCodeMessage, kCodeTableSize> table{};
  // For French, value 5, the row of code 212 gives style 0 and "Lecture impossible.".
  for (int i = 0; i < kCodeTableSize; ++i)
    table[i] = {kCodeRows[i].code, kCodeRows[i].style, kCodeRows[i].messages[column]};
  return table;
}

}  // namespace ost
