#include "engine/encodings.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

namespace wordsearch {
namespace {

// Each encoding that Tiled reads and the parser can be taught, by the name that iconv knows it by,
// and the names that Tiled knows it by. The parser reads UTF-8, UTF-16, ISO-8859-1 and US-ASCII
// by those names itself. Tiled also reads UTF-7, the ISO-2022 encodings, HZ, SCSU, CESU-8, GB18030,
// ISCII and TSCII, whose characters a first byte cannot tell; and Adobe-Standard-Encoding and the
// Greek and Turkish Mac encodings and GB_2312-80, which iconv does not know; and windows-1258, in
// which iconv joins accents to letters, and IBM864, in which it reads "%" otherwise than as itself.
// Those are refused by name.
struct Known {
    const char* iconvName;
    std::string_view names;  // Split by spaces.
};
constexpr Known known[] = {
    {"UTF-8",
     "utf8 ibm-1208 ibm-1209 ibm-13496 ibm-13497 ibm-17592 ibm-17593 ibm-5304 ibm-5305 cp1208 "
     "unicode-1-1-utf-8 unicode-2-0-utf-8 windows-65001 x-UTF_8J"},
    {"ANSI_X3.4-1968",
     "ASCII ANSI_X3.4-1968 ANSI_X3.4-1986 ascii7 cp367 csASCII ibm-367 iso-ir-6 ISO646-US us "
     "windows-20127"},
    {"ISO-8859-1", "latin1 cp819 csISOLatin1 ibm-819 iso-ir-100 ISO88591 l1"},
    {"ISO-8859-2",
     "ISO-8859-2 cp912 csISOLatin2 ibm-912 ibm-912_P100-1995 iso-ir-101 l2 latin2 "
     "windows-28592"},
    {"ISO-8859-3",
     "ISO-8859-3 cp913 csISOLatin3 ibm-913 ibm-913_P100-2000 iso-ir-109 l3 latin3 "
     "windows-28593"},
    {"ISO-8859-4",
     "ISO-8859-4 cp914 csISOLatin4 ibm-914 ibm-914_P100-1995 iso-ir-110 l4 latin4 "
     "windows-28594"},
    {"ISO-8859-5",
     "ISO-8859-5 cp915 csISOLatinCyrillic cyrillic ibm-915 ibm-915_P100-1995 "
     "iso-ir-144 windows-28595"},
    {"ISO-8859-6",
     "ISO-8859-6 ISO-8859-6-E ISO-8859-6-I arabic ASMO-708 cp1089 csISOLatinArabic "
     "ECMA-114 ibm-1089 ibm-1089_P100-1995 iso-ir-127 windows-28596 x-ISO-8859-6S"},
    {"ISO-8859-7",
     "ISO-8859-7 csISOLatinGreek ECMA-118 ELOT_928 greek greek8 ibm-9005 "
     "ibm-9005_X110-2007 iso-ir-126 sun_eu_greek windows-28597"},
    {"ISO-8859-8",
     "ISO-8859-8 ISO-8859-8-E ISO-8859-8-I csISOLatinHebrew hebrew hebrew8 ibm-5012 "
     "ibm-5012_P100-1999 iso-ir-138 windows-28598"},
    {"ISO-8859-9",
     "ISO-8859-9 cp920 csISOLatin5 ECMA-128 ibm-920 ibm-920_P100-1995 iso-ir-148 l5 "
     "latin5 turkish turkish8 windows-28599"},
    {"ISO-8859-10", "ISO-8859-10 csISOLatin6 iso-8859_10-1998 iso-ir-157 l6 latin6"},
    {"ISO-8859-13", "ISO-8859-13 cp921 ibm-921 ibm-921_P100-1995 windows-28603 x-IBM921"},
    {"ISO-8859-14", "ISO-8859-14 iso-8859_14-1998 iso-celtic iso-ir-199 l8 latin8"},
    {"ISO-8859-15",
     "ISO-8859-15 cp923 csisolatin0 csisolatin9 ibm-923 ibm-923_P100-1998 "
     "iso8859_15_fdis l9 Latin-9 latin0 windows-28605"},
    {"ISO-8859-16", "ISO-8859-16 iso-ir-226 l10 latin10"},
    {"CP1250", "windows-1250 cp1250 ibm-5346 ibm-5346_P100-1998"},
    {"CP1251", "windows-1251 ANSI1251 cp1251 ibm-5347 ibm-5347_P100-1998"},
    {"CP1252", "windows-1252 cp1252 ibm-5348 ibm-5348_P100-1997"},
    {"CP1253", "windows-1253 cp1253 ibm-5349 ibm-5349_P100-1998"},
    {"CP1254", "windows-1254 cp1254 ibm-5350 ibm-5350_P100-1998"},
    {"CP1255", "windows-1255 cp1255 ibm-9447 ibm-9447_P100-2002"},
    {"CP1256", "windows-1256 cp1256 ibm-9448 ibm-9448_X100-2005 x-windows-1256S"},
    {"CP1257", "windows-1257 cp1257 ibm-9449 ibm-9449_P100-2002"},
    {"CP1258", "windows-1258 cp1258 ibm-5354 ibm-5354_P100-1998"},
    {"CP874",
     "TIS-620 cp874 eucTH ibm-874 ibm-874_P100-1995 ibm-9066 MS874 "
     "tis620.2533 windows-874-2000 x-IBM874 x-windows-874"},
    {"KOI8-R", "KOI8-R cp878 csKOI8R ibm-878 ibm-878_P100-1996 koi8 windows-20866"},
    {"KOI8-U", "KOI8-U ibm-1168 ibm-1168_P100-2002 windows-21866"},
    {"IBM437", "cp437 csPC8CodePage437 ibm-437 ibm-437_P100-1995 windows-437"},
    {"IBM775", "cp775 csPC775Baltic ibm-775 ibm-775_P100-1996 windows-775"},
    {"IBM850", "cp850 csPC850Multilingual ibm-850 ibm-850_P100-1995 windows-850"},
    {"IBM851", "cp851 csPC851 ibm-851 ibm-851_P100-1995"},
    {"IBM852", "cp852 csPCp852 ibm-852 ibm-852_P100-1995 windows-852"},
    {"IBM855", "cp855 csIBM855 csPCp855 ibm-855 ibm-855_P100-1995 windows-855"},
    {"IBM857", "cp857 csIBM857 ibm-857 ibm-857_P100-1995 windows-857"},
    {"IBM858", "cp858 CCSID00858 ibm-858 ibm-858_P100-1997 windows-858"},
    {"IBM860", "cp860 csIBM860 ibm-860 ibm-860_P100-1995"},
    {"IBM861", "cp861 cp-is csIBM861 ibm-861 ibm-861_P100-1995 windows-861"},
    {"IBM862", "cp862 csPC862LatinHebrew DOS-862 ibm-862 ibm-862_P100-1995 windows-862"},
    {"IBM863", "cp863 csIBM863 ibm-863 ibm-863_P100-1995"},
    {"IBM864", "cp864 csIBM864 ibm-864 ibm-864_X110-1999"},
    {"IBM865", "cp865 csIBM865 ibm-865 ibm-865_P100-1995"},
    {"IBM866", "cp866 csIBM866 ibm-866 ibm-866_P100-1995 windows-866"},
    {"IBM868", "cp868 cp-ar csIBM868 ibm-868 ibm-868_P100-1995"},
    {"IBM869", "cp869 cp-gr csIBM869 ibm-869 ibm-869_P100-1995 windows-869"},
    {"HP-ROMAN8", "hp-roman8 csHPRoman8 ibm-1051 ibm-1051_P100-1995 r8 roman8 x-roman8"},
    {"MACINTOSH", "macintosh csMacintosh mac macos-0_2-10.2 macroman windows-10000 x-macroman"},
    {"MAC-CENTRALEUROPE",
     "macce maccentraleurope macos-29-10.2 windows-10029 x-mac-ce "
     "x-mac-centraleurroman x-MacCentralEurope"},
    {"MAC-CYRILLIC", "mac-cyrillic maccy macos-7_3-10.2 windows-10007 x-mac-cyrillic x-MacUkraine"},
    {"CP932",
     "Shift_JIS cp932 cp943c csShiftJIS csWindows31J ibm-943 ibm-943_P15A-2003 "
     "ibm-943_VSUB_VPUA IBM-943C ms932 MS_Kanji pck sjis windows-31j windows-932 "
     "x-JISAutoDetect x-ms-cp932 x-MS932_0213 x-sjis"},
    {"EUC-JP",
     "EUC-JP csEUCPkdFmtJapanese euc-jp-2007 eucjis "
     "Extended_UNIX_Code_Packed_Format_for_Japanese ujis X-EUC-JP"},
    {"CP936", "GBK CP936 MS936 windows-936 windows-936-2000"},
    {"EUC-CN",
     "GB2312 EUC-CN cp1383 csGB2312 hp15CN ibm-1383 ibm-1383_P110-1999 ibm-1383_VPUA "
     "ibm-eucCN"},
    {"CP950", "Big5 csBig5 ms950 windows-950 windows-950-2000 x-big5 x-windows-950"},
    {"BIG5-HKSCS", "Big5-HKSCS big5hk HKSCS-BIG5 ibm-1375 ibm-1375_P100-2008"},
    {"EUC-KR",
     "EUC-KR cp970 csEUCKR ibm-970 ibm-970_P110_P110-2006_U2 ibm-970_VPUA ibm-eucKR "
     "windows-51949 x-IBM970"},
    {"CP949",
     "windows-949 cp1363 csKSC56011987 ibm-1363 ibm-1363_P11B-1998 "
     "ibm-1363_VSUB_VPUA iso-ir-149 korean KS_C_5601-1987 KS_C_5601-1989 ksc KSC_5601 "
     "ms949 windows-949-2000 x-IBM1363C x-KSC5601"},
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A name as Tiled compares it: letters and digits only, whatever their case, and no zero that
// leads a number.
std::string comparable(std::string_view name) {
    std::string kept;
    bool afterDigit = false;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const char c = name[at];
        if (isLetter(c)) {
            kept += static_cast<char>(c | 0x20);
            afterDigit = false;
        } else if (isDigit(c)) {
            if (c == '0' && !afterDigit && at + 1 < name.size() && isDigit(name[at + 1])) continue;
            kept += c;
            afterDigit = true;
        } else {
            afterDigit = false;
        }
    }
    return kept;
}

bool among(std::string_view names, const std::string& name) {
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = std::min(names.find(' ', at), names.size());
        if (comparable(names.substr(at, end - at)) == name) return true;
        at = end + 1;
    }
    return false;
}

// Names that Tiled knows only as written here, in this case and punctuation.
constexpr std::pair<std::string_view, std::string_view> exactNames[] = {{"windows-874", "TIS-620"},
                                                                        {"CP949", "windows-949"}};

const Known* find(std::string_view name) {
    for (const auto& [exact, known] : exactNames) {
        if (name == exact) name = known;
    }
    const std::string wanted = comparable(name);
    if (wanted == "utf8") return &known[0];
    for (const Known& encoding : known) {
        if (among(encoding.names, wanted)) return &encoding;
    }
    return nullptr;
}

iconv_t descriptor(void* converter) {
    return static_cast<iconv_t>(converter);
}

// Characters of ASCII that the parser needs as themselves in any encoding it is taught.
bool isMarkupCharacter(int byte) {
    if (byte == '\t' || byte == '\n' || byte == '\r') return true;
    if (byte < 0x20 || byte > 0x7E) return false;
    return std::string_view("$@\\^`{}~").find(static_cast<char>(byte)) == std::string_view::npos;
}

constexpr int incomplete = -100;     // Unlike any length.
constexpr int longestCharacter = 4;  // In bytes, the most that the parser takes.

}  // namespace

bool namesUtf8(std::string_view name) {
    return find(name) == &known[0];
}

std::unique_ptr<TaughtEncoding> TaughtEncoding::named(std::string_view name) {
    const Known* encoding = find(name);
    if (!encoding) return nullptr;
    const iconv_t converter = iconv_open("UTF-32LE", encoding->iconvName);
    if (reinterpret_cast<std::intptr_t>(converter) == -1) return nullptr;  // As iconv fails.
    std::unique_ptr<TaughtEncoding> taught(new TaughtEncoding(converter));
    if (!taught->learn()) return nullptr;
    return taught;
}

TaughtEncoding::TaughtEncoding(void* converter) : converter_(converter) {}

TaughtEncoding::~TaughtEncoding() {
    iconv_close(descriptor(converter_));
}

int TaughtEncoding::convert(void* encoding, const char* bytes) {
    const auto& self = *static_cast<const TaughtEncoding*>(encoding);
    const int length = -self.firstBytes_[static_cast<unsigned char>(bytes[0])];
    if (length < 2) return -1;
    return self.character(bytes, static_cast<std::size_t>(length));
}

// -1 where the bytes begin no character, `incomplete` where they begin one that goes on.
int TaughtEncoding::character(const char* bytes, std::size_t length) const {
    const iconv_t converter = descriptor(converter_);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::array<char, longestCharacter> in{};
    std::copy_n(bytes, length, in.begin());
    std::array<unsigned char, 8> out{};
    char* from = in.data();
    std::size_t left = length;
    char* to = reinterpret_cast<char*>(out.data());
    std::size_t room = out.size();
    const std::size_t done = iconv(converter, &from, &left, &to, &room);
    if (done == static_cast<std::size_t>(-1)) return errno == EINVAL ? incomplete : -1;
    // A shift of state, or more than one character, is nothing that the parser can be taught.
    if (left != 0 || out.size() - room != 4) return -1;
    return static_cast<int>(out[0] | out[1] << 8U | out[2] << 16U | out[3] << 24U);
}

// Finds how many bytes each first byte begins, which must be the same for all its characters.
bool TaughtEncoding::learn() {
    for (int first = 0; first < 256; ++first) {
        std::array<char, longestCharacter> bytes{static_cast<char>(first)};
        int& entry = firstBytes_[first];
        entry = character(bytes.data(), 1);
        if (entry >= 0x10000) entry = -1;  // The parser takes single bytes of 16 bits only.
        for (std::size_t length = 2; entry == incomplete; ++length) {
            if (length > longestCharacter) entry = -1;  // None that the parser can take.
            if (length > longestCharacter) break;
            bool whole = false;
            int wayOn = -1;  // A byte after which the character goes on.
            for (int next = 0; next < 256; ++next) {
                bytes[length - 1] = static_cast<char>(next);
                const int found = character(bytes.data(), length);
                if (found == incomplete && wayOn < 0) wayOn = next;
                whole = whole || found >= 0;
            }
            if (whole && wayOn >= 0) return false;
            if (whole)
                entry = -static_cast<int>(length);
            else if (wayOn >= 0)
                bytes[length - 1] = static_cast<char>(wayOn);
            else
                entry = -1;
        }
        if (isMarkupCharacter(first) && entry != first) return false;
    }
    return true;
}

}  // namespace wordsearch
