#include "rfmath/Rfmath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "rfmath/RfmathInternal.h"

namespace rfmath {

using internal::Add;
using internal::Div;
using internal::Eq;
using internal::Ext;
using internal::Gt;
using internal::kLn10;
using internal::Le;
using internal::Lt;
using internal::Mul;
using internal::Sqrt;
using internal::Sub;
using internal::ToDouble;

bool MathError = false;

const char* FpFault::what() const noexcept {
  switch (kind_) {
    case FpFaultKind::InvalidOperation:
      return "Invalid floating point operation";
    case FpFaultKind::DivisionByZero:
      return "Floating point division by zero";
    case FpFaultKind::Overflow:
      return "Floating point overflow";
  }
  return "Invalid floating point operation";
}

namespace internal {

void Fail(FpFaultKind kind) { throw FpFault(kind); }

// Elementary functions in extended precision. Each reduces its argument with a table of 64 or 65
// points whose values are split into a high part, chosen so that the sums with it are exact, and a
// low part that carries the rest; a short polynomial does the remainder. They are accurate to
// about one unit in the last place of the extended result, and much faster on this FPU than the
// library's logl, expl and atanl.
namespace {

constexpr Ext kLn2Hi = 0x2C5C85FDF473Ep-50L;
constexpr Ext kLn2Lo = -0xCA86C3898CFF81A1p-117L;
constexpr Ext kLn2By64Hi = 0x58B90BFBE8Ep-49L;
constexpr Ext kLn2By64Lo = 0xF79ABC9E3B39803Fp-114L;
constexpr double k64ByLn2 = 92.33248261689366;
constexpr Ext kPiBy2Hi = 0xC90FDAA22168C235p-63L;
constexpr Ext kPiBy2Lo = -0xECE675D1FC8F8CBBp-129L;

// ln(1 + j/64): the multiple of 2^-50 nearest to it, and the rest.
constexpr Ext kLnHi[65] = {0.0L,
                           0xFE054587E02p-50L,
                           0x1F829B0E7833p-50L,
                           0x2EE8B1EC65BAp-50L,
                           0x3E14618022C5p-50L,
                           0x4D075E586F47p-50L,
                           0x5BC34A2B95ADp-50L,
                           0x6A49B4E92B56p-50L,
                           0x789C1DB8ABCCp-50L,
                           0x86BBF3E68473p-50L,
                           0x94AA97C0FFA9p-50L,
                           0xA2695B665BE9p-50L,
                           0xAFF983853C9Fp-50L,
                           0xBD5C481086C8p-50L,
                           0xCA92D4E7A2B6p-50L,
                           0xD79E4A740600p-50L,
                           0xE47FBE3CD4D1p-50L,
                           0xF1383B715797p-50L,
                           0xFDC8C36AF1F1p-50L,
                           0x10A324E27390Ep-50L,
                           0x11675CABABA61p-50L,
                           0x122941FBCF796p-50L,
                           0x12E8E2BAE11D3p-50L,
                           0x13A64C556945Fp-50L,
                           0x14618BC21C5ECp-50L,
                           0x151AAD872DF83p-50L,
                           0x15D1BDBF5809Dp-50L,
                           0x1686C81E9B14Bp-50L,
                           0x1739D7F6BBD00p-50L,
                           0x17EAF83B82AFCp-50L,
                           0x189A3386C1426p-50L,
                           0x1947941C21170p-50L,
                           0x19F323ECBF985p-50L,
                           0x1A9CEC9A9A085p-50L,
                           0x1B44F77BCC8F6p-50L,
                           0x1BEB4D9DA71B8p-50L,
                           0x1C8FF7C79A9A2p-50L,
                           0x1D32FE7E00EBDp-50L,
                           0x1DD46A04C1C4Ap-50L,
                           0x1E744261D6878p-50L,
                           0x1F128F5FAF06Fp-50L,
                           0x1FAF588F78F32p-50L,
                           0x204AA54B4BA20p-50L,
                           0x20E47CB839BE8p-50L,
                           0x217CE5C84A550p-50L,
                           0x2213E73C5A993p-50L,
                           0x22A987A5E9ABDp-50L,
                           0x233DCD68CF92Ep-50L,
                           0x23D0BEBCE081Ap-50L,
                           0x246261AF7D7E8p-50L,
                           0x24F2BC2513623p-50L,
                           0x2581D3DA891D1p-50L,
                           0x260FAE669E218p-50L,
                           0x269C513B39C3Ap-50L,
                           0x2727C1A6AC543p-50L,
                           0x27B204D4E2ADFp-50L,
                           0x283B1FD08CE56p-50L,
                           0x28C3178438BD8p-50L,
                           0x2949F0BB607D7p-50L,
                           0x29CFB0236EB76p-50L,
                           0x2A545A4CB78B5p-50L,
                           0x2AD7F3AB67E73p-50L,
                           0x2B5A80986B3E6p-50L,
                           0x2BDC0552482CFp-50L,
                           0x2C5C85FDF473Ep-50L};
constexpr Ext kLnLo[65] = {0.0L,
                           -0xE183092C59642A15p-118L,
                           0x99F1F8278F7914FDp-123L,
                           -0xEE72C357846D69F5p-119L,
                           0x9985F325C5BBACCCp-115L,
                           0x8494CC1BB082689Cp-115L,
                           0xB9BE499B9ED19B64p-116L,
                           -0xE4D7A16EAB1E2ADAp-115L,
                           -0xD0B0ABC000F00B0Fp-115L,
                           -0xD32D11D0B7E7AA2Ep-116L,
                           0xD301771C407DBE9Ap-117L,
                           -0xCC16135783C0F0FAp-118L,
                           -0xC378C1DF5F8DEDC4p-115L,
                           0x91BE36B2D6A06080p-115L,
                           -0xB89BECF8AC747699p-115L,
                           -0xD27319FE6C8330A3p-115L,
                           0xD612EC0F797FDCD1p-118L,
                           0xBD3D50FFFC3FD3C3p-116L,
                           0xA8D55466C3794D2Dp-115L,
                           0xD7DCFDE8061C030Ep-116L,
                           -0xFE319C15477C8E90p-117L,
                           0xB44850A7B4EBA866p-115L,
                           0x9C2CC91A85081B3Dp-118L,
                           -0xC71A1946517E5EE4p-115L,
                           0x9F42DECDECCF1CD1p-116L,
                           -0xBD8DB0A7CC15439Ep-116L,
                           -0xB5EE4E3E11C00F75p-115L,
                           -0x9DDEA0F7F58E3CB5p-117L,
                           0xD39C498A7F5A7DEFp-115L,
                           0xD92CE979ED295043p-116L,
                           -0xA94B1CEFDDF87D52p-115L,
                           -0xA8B6645D705DF22Ap-115L,
                           -0x81A92E513217F5BCp-115L,
                           -0xCE56F6015A1B5794p-115L,
                           0xA32FBB6ABA63878Fp-116L,
                           -0x810F3C590A887CA7p-115L,
                           0xD612EC0F797FDCD1p-117L,
                           0xAC3BD9197D7D1B7Fp-115L,
                           0xBEE626A49D1DB880p-118L,
                           0xFC6FB46DE79768DEp-115L,
                           -0xD328DF13BB38C28Ap-116L,
                           -0x9328260D8ABCA027p-117L,
                           -0x9CB1CB51408C001Dp-116L,
                           0x9CAF2C71222DD56Dp-118L,
                           0xADA625EECCF7FF35p-115L,
                           -0x810E09B27A4373A1p-116L,
                           0xD4C799D1CB2F1405p-116L,
                           -0x99D1A11443F10C2Bp-116L,
                           0xF7B16697CF8F1AF9p-119L,
                           0xA0B78DA1C8B29205p-115L,
                           0xBADE0FCF6E5A1C80p-115L,
                           0xEE5EA70C6E8A7989p-115L,
                           -0xF02537AF054C9321p-116L,
                           0xC5BAE4B6217393ACp-115L,
                           0xD4E221301B6F8C39p-116L,
                           0xA901098F42B49E7Bp-115L,
                           -0xCDCDA19E85CFF443p-116L,
                           0x9F42DECDECCF1CD1p-115L,
                           0xC089EFD1E9BB0DB2p-115L,
                           0x9CB0985645855DC3p-117L,
                           0xBB9DF22BC56CBD75p-115L,
                           0xA08E310B9B1FE59Dp-116L,
                           -0xC135955683F71960p-115L,
                           -0xA3CA7DA80B6F7E08p-115L,
                           -0xCA86C3898CFF81A1p-117L};

// 2^(j/64): the nearest extended value, and the rest.
constexpr Ext kExpHi[64] = {
    0x8000000000000000p-63L, 0x8164D1F3BC030773p-63L, 0x82CD8698AC2BA1D7p-63L,
    0x843A28C3ACDE4046p-63L, 0x85AAC367CC487B15p-63L, 0x871F61969E8D1010p-63L,
    0x88980E8092DA8527p-63L, 0x8A14D575496EFD9Ap-63L, 0x8B95C1E3EA8BD6E7p-63L,
    0x8D1ADF5B7E5BA9E6p-63L, 0x8EA4398B45CD53C0p-63L, 0x9031DC431466B1DCp-63L,
    0x91C3D373AB11C336p-63L, 0x935A2B2F13E6E92Cp-63L, 0x94F4EFA8FEF70961p-63L,
    0x96942D3720185A00p-63L, 0x9837F0518DB8A96Fp-63L, 0x99E0459320B7FA65p-63L,
    0x9B8D39B9D54E5539p-63L, 0x9D3ED9A72CFFB751p-63L, 0x9EF5326091A111AEp-63L,
    0xA0B0510FB9714FC2p-63L, 0xA27043030C496819p-63L, 0xA43515AE09E6809Ep-63L,
    0xA5FED6A9B15138EAp-63L, 0xA7CD93B4E965356Ap-63L, 0xA9A15AB4EA7C0EF8p-63L,
    0xAB7A39B5A93ED337p-63L, 0xAD583EEA42A14AC6p-63L, 0xAF3B78AD690A4375p-63L,
    0xB123F581D2AC2590p-63L, 0xB311C412A9112489p-63L, 0xB504F333F9DE6484p-63L,
    0xB6FD91E328D17791p-63L, 0xB8FBAF4762FB9EE9p-63L, 0xBAFF5AB2133E45FBp-63L,
    0xBD08A39F580C36BFp-63L, 0xBF1799B67A731083p-63L, 0xC12C4CCA66709456p-63L,
    0xC346CCDA24976407p-63L, 0xC5672A115506DADDp-63L, 0xC78D74C8ABB9B15Dp-63L,
    0xC9B9BD866E2F27A3p-63L, 0xCBEC14FEF2727C5Dp-63L, 0xCE248C151F8480E4p-63L,
    0xD06333DAEF2B2595p-63L, 0xD2A81D91F12AE45Ap-63L, 0xD4F35AABCFEDFA1Fp-63L,
    0xD744FCCAD69D6AF4p-63L, 0xD99D15C278AFD7B6p-63L, 0xDBFBB797DAF23755p-63L,
    0xDE60F4825E0E9124p-63L, 0xE0CCDEEC2A94E111p-63L, 0xE33F8972BE8A5A51p-63L,
    0xE5B906E77C8348A8p-63L, 0xE8396A503C4BDC68p-63L, 0xEAC0C6E7DD24392Fp-63L,
    0xED4F301ED9942B84p-63L, 0xEFE4B99BDCDAF5CBp-63L, 0xF281773C59FFB13Ap-63L,
    0xF5257D152486CC2Cp-63L, 0xF7D0DF730AD13BB9p-63L, 0xFA83B2DB722A033Ap-63L,
    0xFD3E0C0CF486C175p-63L};
constexpr Ext kExpLo[64] = {0.0L,
                            0xF7CACA4F7A29BDE9p-128L,
                            0xF8A91D6D19482FFDp-129L,
                            0xD7C976509FE8AC10p-130L,
                            -0xE8DA91CF7AACF938p-129L,
                            0xE85C9F15ED4AA559p-129L,
                            0xBBF1AED9318CEAC6p-128L,
                            0x80CA1D92C3680C22p-131L,
                            -0x8373AF14EB586DFDp-132L,
                            -0x967096D2E37CA594p-128L,
                            0xB70051321E0F5317p-129L,
                            0xEEB02950929D0FC5p-128L,
                            0xFD6D8E0AE5AC9D82p-131L,
                            -0xB319AFC589B6C463p-129L,
                            0xBA2BEB4495477951p-129L,
                            0x91D536D07538458Ap-128L,
                            0x8D5A46305C85EDEDp-128L,
                            -0xDE7BC9A65A501A8Cp-130L,
                            -0xBAAFD0BAB86781C2p-128L,
                            -0x86DACC3EBC5993D4p-129L,
                            -0xBEDDC1EC288C045Dp-128L,
                            0xC96E3CF6D87ECD4Cp-130L,
                            -0xC90BF620FE6042B1p-128L,
                            0xD1DB4831781E1EECp-131L,
                            0xE5EBFB10B88380D9p-130L,
                            -0xC2749655F8C11AA2p-128L,
                            0xA83C49D86A63F4E6p-128L,
                            0xCB004764EB3C00F3p-128L,
                            0x93015191EB345D89p-128L,
                            -0x8367BF8CD132BF35p-129L,
                            -0xF05F902D25BD44E3p-128L,
                            0xFB3C5371E6294670p-129L,
                            0xB2FB1366EA957D3Ep-128L,
                            0xE2CBE1BBAA834B3Fp-132L,
                            0xDC3CBBC2B35B2D0Dp-130L,
                            0xE9AA33A48B270718p-128L,
                            -0xAEFDC09325E0A10Cp-128L,
                            -0xBF517AA1A07A3D7Bp-130L,
                            0xF88AFAB34A010F6Bp-128L,
                            0x83B21584A2E0E90Ap-129L,
                            0xF8AB432593767CDEp-129L,
                            -0xFB17471A24FF6207p-129L,
                            -0xFE3C0DABF5DD2D04p-128L,
                            -0xB6F8370BA1409231p-131L,
                            -0xEE53E3835069C895p-130L,
                            -0xA4AE8E6A996CABF8p-129L,
                            0x912472BE1EF20143p-130L,
                            0xB243BDFF4C4C58B5p-128L,
                            0xE69A2EE640B4FF78p-129L,
                            -0xBC6109AE0F6A2A20p-134L,
                            0xF610356A78A6A991p-129L,
                            -0x8BE174985EE65E9Cp-129L,
                            0xCB12A091BA667944p-132L,
                            0x9BFE90795980EECFp-131L,
                            0xF2F47A5276DD8765p-130L,
                            0xF22F21A158E18FBCp-128L,
                            -0xBF4A29323E46AC15p-129L,
                            0xC01A5B6D4C97F624p-128L,
                            0x8CAC39ED291B7226p-128L,
                            -0xBB3FAB19B85C2DA7p-130L,
                            0xF73A18F5DB301F87p-128L,
                            -0xB795B494F8248A8Bp-134L,
                            0xF84B762862BAFF99p-128L,
                            -0xF5818B4D9C3E23FAp-128L};

// atan(j/64): the multiple of 2^-63 nearest to it, and the rest.
constexpr Ext kAtanHi[65] = {0.0L,
                             0x1FFF555BBB729ABp-63L,
                             0x3FFAAB7752EC495p-63L,
                             0x5FEE0610C368A7Ep-63L,
                             0x7FD56EDCB3F7A72p-63L,
                             0x9FACF873E2ACEB6p-63L,
                             0xBF70C1301788746p-63L,
                             0xDF1CF5F3783E1BFp-63L,
                             0xFEADD4D5617B6E3p-63L,
                             0x11E1FAFB043726E5p-63L,
                             0x13D6EEE8C6626C58p-63L,
                             0x15C9811E3EC269DFp-63L,
                             0x17B97B4BCE5B0227p-63L,
                             0x19A6A8E96C86261Dp-63L,
                             0x1B90D7529260A204p-63L,
                             0x1D77D5DF20573672p-63L,
                             0x1F5B75F92C80DD63p-63L,
                             0x213B8B2FB0C6C4B1p-63L,
                             0x2317EB4617E2F04Cp-63L,
                             0x24F06E40AFDE8B7Cp-63L,
                             0x26C4EE6E0FD7979Ap-63L,
                             0x2895486D855E1351p-63L,
                             0x2A615B32A39A93B7p-63L,
                             0x2C290806139FC32Cp-63L,
                             0x2DEC3283C9BDE11Dp-63L,
                             0x2FAAC096C767EEB5p-63L,
                             0x31649A7294364ADBp-63L,
                             0x3319AA8A9AD630CFp-63L,
                             0x34C9DD879847F96Ep-63L,
                             0x3675223B4CB8D8D7p-63L,
                             0x381B69929D93DF1Ap-63L,
                             0x39BCA6865826A12Fp-63L,
                             0x3B58CE0AC3769ED1p-63L,
                             0x3CEFD6FE2EB46887p-63L,
                             0x3E81BA16A8282F97p-63L,
                             0x400E71CF06902E4Dp-63L,
                             0x4195FA536CC33F15p-63L,
                             0x4318516D6D0F6833p-63L,
                             0x4495766FEF4AA3DBp-63L,
                             0x460D6A22F9F04DC6p-63L,
                             0x47802EAF7BFACFCEp-63L,
                             0x48EDC78B3279A871p-63L,
                             0x4A563964C238C37Bp-63L,
                             0x4BB98A101B2F29C6p-63L,
                             0x4D17C07338DEED10p-63L,
                             0x4E70E473505C66DDp-63L,
                             0x4FC4FEE27A5BD0F6p-63L,
                             0x5114196DE56D5704p-63L,
                             0x525E3E8C9A7B8492p-63L,
                             0x53A3796EDBB0114Ap-63L,
                             0x54E3D5EE24187AE4p-63L,
                             0x561F607DCCBEEB51p-63L,
                             0x5756261C5A6C6040p-63L,
                             0x5888344575EE37B5p-63L,
                             0x59B598E48F821B49p-63L,
                             0x5ADE62482CF66258p-63L,
                             0x5C029F15E118CF3Ap-63L,
                             0x5D225E3EEA383C18p-63L,
                             0x5E3DAEF574C57940p-63L,
                             0x5F54A0A27E824D56p-63L,
                             0x606742DC56293320p-63L,
                             0x6175A55DB30B145Bp-63L,
                             0x627FD7FD5FC7DEAAp-63L,
                             0x6385EAA67301770Ap-63L,
                             0x6487ED5110B4611Ap-63L};
constexpr Ext kAtanLo[65] = {0.0L,
                             0xEF9E31590057DD81p-128L,
                             0x9DE75DDB76A31885p-131L,
                             0xF220E10D61DF56ECp-128L,
                             -0x934D86D23F1D1F2Bp-128L,
                             -0xECC75E881EE32641p-128L,
                             0x93567E784CF83676p-131L,
                             -0x8E1ACBF4CF1A2611p-131L,
                             0xB225E627CFA223BEp-129L,
                             -0x90B229B59F17D41Ap-128L,
                             0xD1D8674940D83FA1p-128L,
                             0xAD534FFBC30B7A65p-128L,
                             -0xE13D2C1DF8D8E2DEp-128L,
                             -0x9FE184BCB722298Bp-131L,
                             0xBD88697072D54BC1p-128L,
                             -0xDB97565D3410A1C6p-128L,
                             -0xA48E184282177A07p-128L,
                             0xE47390CB8655E9D1p-128L,
                             0xCA4748B1BF88298Dp-129L,
                             0x8322C92037F0A23Dp-128L,
                             0xE2D5DA4C693D7994p-128L,
                             0xA1BC3AA4C45C6CF2p-128L,
                             -0xB324044204130B9Fp-128L,
                             0xDA8EA8EE100507E1p-128L,
                             -0xEAB9BDBA460376FAp-130L,
                             -0xDDE8F536D97DDFB4p-130L,
                             0xD0BA3748FA85146Fp-128L,
                             0xD9311FA14ED9B7C4p-129L,
                             -0xDEC1B50B7FF0C765p-128L,
                             0xC3D8E5282018D175p-131L,
                             -0xE73849A619CD1FF1p-131L,
                             -0xCFA4418F1AC91E9Cp-128L,
                             0xB7F222F65E1D4682p-128L,
                             0xA7B837E686ADF3FAp-129L,
                             0xCDA478FABB91D984p-130L,
                             -0xB252727564D8F4D3p-129L,
                             0x96D41396C34A2B82p-129L,
                             -0xB05EC4ABFB0D720Ap-130L,
                             -0xF6BB8703B8D4B504p-128L,
                             0x873B0030C040B242p-129L,
                             -0xA37CA1E99A3BC8B8p-128L,
                             0x8727CE08937010FFp-131L,
                             0xC6279C9FBC5197C8p-131L,
                             -0xA85803CC1CA2929Bp-129L,
                             0x844DF1C4409FE77Ap-129L,
                             -0x8663B17E8B30EE3Ap-132L,
                             0xF8B492644F0701E0p-128L,
                             0x92FE9C08637AF0E6p-128L,
                             0xCD43F9522BED64F7p-131L,
                             0xCF6FACDE5AE9C032p-129L,
                             0x916A84B5BE7933F6p-128L,
                             -0xB93B18B52A0AE218p-129L,
                             0xA392F179F2903850p-131L,
                             0x87ACAF1173ED4F6Ap-129L,
                             -0xA6FEBE8BBB9D06C6p-128L,
                             -0xE186231438DF0551p-133L,
                             -0xD3496AB7BD6EEF0Bp-130L,
                             -0x9AB3D34EF6BD1C7Ap-128L,
                             0xD4113006E80FB290p-128L,
                             0x821E2F3AA94173E8p-131L,
                             0x89DD62C46E92FA25p-128L,
                             -0x9918037473C88C0Ap-129L,
                             0x8CB43D10BC9E0221p-128L,
                             -0xC1558217B06A0E40p-131L,
                             0xC4C6628B80DC1CD1p-128L};

// 2^e for an exponent in the normal extended range, built from its fields.
Ext pow2(int e) {
  const std::uint64_t significand = std::uint64_t{1} << 63;
  const auto exponent = static_cast<std::uint16_t>(e + 16383);
  unsigned char bytes[sizeof(Ext)] = {};
  std::memcpy(bytes, &significand, sizeof significand);
  std::memcpy(bytes + sizeof significand, &exponent, sizeof exponent);
  Ext r;
  std::memcpy(&r, bytes, sizeof r);
  return r;
}

}  // namespace

namespace {

[[gnu::always_inline]] inline Ext lnOf(double x) {
  if (!(x > 0.0)) [[unlikely]] {
    if (std::isnan(x)) return x;
    Fail(FpFaultKind::InvalidOperation);
  }
  if (std::isinf(x)) [[unlikely]]
    return x;
  // x = 2^k * m with m in [1, 2); c = 1 + j/64 is the table point nearest to m.
  auto bits = std::bit_cast<std::uint64_t>(x);
  int k = static_cast<int>(bits >> 52) - 1023;
  if (k == -1023) [[unlikely]] {  // a denormal: scale it into the normal range first
    bits = std::bit_cast<std::uint64_t>(x * 0x1p64);
    k = static_cast<int>(bits >> 52) - 1023 - 64;
  }
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  auto j = static_cast<int>((fraction + (std::uint64_t{1} << 45)) >> 46);
  // Next to 1 and 2 the neighbouring points would leave a sum that cancels half its bits; the
  // series is long enough to reach there from 1 and 2 themselves.
  if (j == 1) j = 0;
  if (j == 63) j = 64;
  const Ext m = std::bit_cast<double>(fraction | 0x3FF0000000000000);
  const Ext c = 1.0L + j * 0x1p-6L;
  // ln(m / c) = 2 atanh(s), |s| < 0.0116; m - c and m + c are exact.
  const Ext s = (m - c) / (m + c);
  const Ext s2 = s * s;
  const Ext s4 = s2 * s2;  // Estrin's scheme: shorter chains of dependent operations
  // Past the first, the coefficients need no more than double precision.
  const Ext q = (2.0L / 3 + s2 * (2.0 / 5)) + s4 * ((2.0 / 7 + s2 * (2.0 / 9)) + s4 * (2.0 / 11));
  const Ext p = 2.0L * s + (s * s2) * q;
  const Ext kk = k;
  // k * kLn2Hi and its sum with kLnHi[j] are exact.
  return (kk * kLn2Hi + kLnHi[j]) + ((kk * kLn2Lo + kLnLo[j]) + p);
}

[[gnu::always_inline]] inline Ext expOf(double x) {
  // |x| * log2(e) >= 16384 in extended precision holds exactly for the doubles from this one
  // on; a double compare is all the test needs.
  constexpr double kLimit = 0x1.62e42fefa39fp+13;  // 11356.523406294145
  if (!(std::fabs(x) < kLimit)) [[unlikely]] {
    if (std::isnan(x)) return x;
    Fail(FpFaultKind::InvalidOperation);
  }
  // x = k * ln2/64 + r with k = 64 e + j and |r| <= ln2/128; |k| < 2^21 after the test above.
  const double kd = (x * k64ByLn2 + 0x1.8p52) - 0x1.8p52;
  const auto k = static_cast<std::int64_t>(kd);
  const Ext kf = kd;
  const Ext r = (x - kf * kLn2By64Hi) - kf * kLn2By64Lo;  // the first difference is exact
  const auto j = static_cast<int>(k & 63);
  const auto e = static_cast<int>(k >> 6);
  const Ext r2 = r * r;
  const Ext r4 = r2 * r2;
  // Terms from r^3 on are below 2^-25 of the result: double coefficients are plenty.
  const Ext p = r + r2 * (0.5L + r * (1.0 / 6)) +
                r4 * ((1.0 / 24 + r * (1.0 / 120)) + r2 * (1.0 / 720 + r * (1.0 / 5040)));
  const Ext v = kExpHi[j] + (kExpLo[j] + kExpHi[j] * p);
  // One rounding only, also where the result is an extended denormal.
  if (e >= -1022 && e <= 1023) [[likely]]
    return v * std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
  if (e < -16382) return (v * pow2(e + 64)) * 0x1p-64L;
  if (e > 16383) return (v * pow2(e - 1)) * 2.0L;
  return v * pow2(e);
}

}  // namespace

Ext Ln(double x) { return lnOf(x); }

Ext Exp(double x) { return expOf(x); }

namespace {

// The arc tangent of a positive value.
[[gnu::always_inline]] inline Ext atanPositive(Ext a) {
  // atan(a) for a > 1 is pi/2 - atan(1/a). Below 3/128 the series in a itself converges fast
  // enough; above, atan(b) = atan(c) + atan(t) with c = j/64 nearest to b and
  // t = (b - c) / (1 + b * c), |t| <= 1/128, where b - c is exact. Starting the table at 2/64
  // keeps that sum from cancelling half its bits.
  const bool above1 = a > 1.0L;
  if (above1) a = 1.0L / a;
  // 64 a rounded to an integer on the FPU itself (64 a is exact, the sum rounds to integers).
  const Ext j64 = (a * 64.0L + 0x1.8p63L) - 0x1.8p63L;
  int j = 0;
  Ext p;
  if (j64 <= 1.0L) {
    const Ext a2 = a * a;
    const Ext a4 = a2 * a2;  // Estrin's scheme: shorter chains of dependent operations
    const Ext q = (-1.0L / 3 + a2 * (1.0 / 5)) +
                  a4 * ((-1.0 / 7 + a2 * (1.0 / 9)) + a4 * (-1.0 / 11 + a2 * (1.0 / 13)));
    p = a + (a * a2) * q;
  } else {
    j = static_cast<int>(static_cast<double>(j64));
    const Ext c = j64 * 0x1p-6L;
    const Ext t = (a - c) / (1.0L + a * c);
    const Ext t2 = t * t;
    const Ext t4 = t2 * t2;
    // Past the first, the coefficients need no more than double precision.
    const Ext q = (-1.0L / 3 + t2 * (1.0 / 5)) + t4 * (-1.0 / 7 + t2 * (1.0 / 9));
    p = t + (t * t2) * q;
  }
  return above1 ? (kPiBy2Hi - kAtanHi[j]) + ((kPiBy2Lo - kAtanLo[j]) - p)
                : kAtanHi[j] + (kAtanLo[j] + p);
}

// The arc tangent proper, always inlined into ArcSin so that its extended argument stays on the
// FPU stack instead of going through memory.
[[gnu::always_inline]] inline Ext atanOf(Ext x) {
  if (!(x > 0.0L)) [[unlikely]] {
    if (!(x < 0.0L)) return x;  // NaN and both zeros come back as they are
    return -atanPositive(-x);
  }
  return atanPositive(x);
}

}  // namespace

Ext Atan(Ext x) { return atanOf(x); }

namespace {

// The bodies of Log10 and Power, inlined into their callers in this file: that spares the calls
// and the trips of their double results through memory beyond the rounding itself.
[[gnu::always_inline]] inline double log10Of(double x) {
  try {
    return ToDouble(Div(lnOf(x), kLn10));
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

// No guard: the exponential's failure for d <= -11356.5234 goes to the caller.
[[gnu::always_inline]] inline double powerOf(double base, double exponent) {
  if (Eq(base, 0.0L)) return 0.0;
  // Every caller in the program passes base 10, whose logarithm is known.
  const Ext lnBase = base == 10.0 ? kLn10 : lnOf(std::fabs(base));
  const double d = ToDouble(Mul(lnBase, exponent));
  if (Lt(base, 0.0L)) {
    // A negative base only takes integer exponents. inf - trunc(inf) is invalid, NaN fails the
    // test.
    if (!Eq(Sub(exponent, std::trunc(Ext{exponent})), 0.0L)) {
      MathError = true;
      return 0.0;
    }
    // fmod is exact, so the parity of any integer-valued double is found without converting it
    // to an integer type (every double of magnitude 2^53 or more is even).
    if (std::fmod(Ext{exponent}, 2.0L) != 0.0L) {
      return ToDouble(Gt(d, 709.0L) ? 1.7E307L : -expOf(d));
    }
  }
  return ToDouble(Gt(d, 709.0L) ? 1.7E307L : expOf(d));
}

}  // namespace

double Log10(double x) { return log10Of(x); }

double Power(double base, double exponent) { return powerOf(base, exponent); }

namespace {

// ArcSin's body, also inlined into MaxPhaseError.
[[gnu::always_inline]] inline double arcSinOf(double x) {
  if (Gt(x, 1.0L)) {
    MathError = true;
    return 0.0;
  }
  if (Lt(x, 0.0L)) {
    MathError = true;
    return 0.0;
  }
  const Ext s = Sqrt(Sub(1.0L, Mul(x, x)));
  return ToDouble(atanOf(Div(x, s)));
}

}  // namespace

// No guard: x = 1.0 divides by zero and that failure goes to the caller.
double ArcSin(double x) { return arcSinOf(x); }

}  // namespace internal

using internal::log10Of;
using internal::powerOf;

double Min(double a, double b) { return Lt(a, b) ? a : b; }

double Max(double a, double b) { return Gt(a, b) ? a : b; }

// 9999.0 stands for an infinite ratio.
double RCtoSWR(double rc) {
  if (Eq(rc, 1.0L)) {
    MathError = true;
    return 9999.0;
  }
  return ToDouble(Div(Add(1.0L, rc), Sub(1.0L, rc)));
}

double RCtoRL(double rc) {
  if (Le(rc, 0.0L)) {
    MathError = true;
    return 0.0;
  }
  return ToDouble(Mul(log10Of(rc), -20.0L));
}

// For |rc| >= 1 Log10 flags and gives 0.0, so the result is -0.0. The guard only meets the
// overflow of 1 - rc * rc for huge rc, and leaves the flag alone.
double RCtoML(double rc) {
  try {
    const double a = ToDouble(Sub(1.0L, Mul(rc, rc)));
    return ToDouble(Mul(log10Of(a), -10.0L));
  } catch (const FpFault&) {
    return 0.0;
  }
}

double SWRtoRC(double swr) {
  try {
    return ToDouble(Div(Sub(swr, 1.0L), Add(swr, 1.0L)));
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

// No guard: from rl = 98641.51 dB on (ln(10) * rl * 0.05 >= 11356.5234) the exponential fails
// and the failure goes to the caller.
double RLtoRC(double rl) {
  if (Lt(rl, 0.0L)) {
    MathError = true;
    return 0.0;
  }
  return powerOf(10.0, ToDouble(Mul(rl, -0.05L)));
}

// No guard: from ml = 49320.75 dB on (ln(10) * ml * 0.1 >= 11356.5234) the exponential fails
// and the failure goes to the caller.
double MLtoRC(double ml) {
  if (Lt(ml, 0.0L)) {
    MathError = true;
    return 0.0;
  }
  const double p = powerOf(10.0, ToDouble(Mul(ml, -0.1L)));
  return ToDouble(Sqrt(Sub(1.0L, p)));
}

double DBToVoltRatio(double x) {
  try {
    return powerOf(10.0, ToDouble(Mul(0.05L, x)));
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

double DirectivityError(double rc, double directivity) {
  try {
    const double d = DBToVoltRatio(-directivity);
    return ToDouble(Add(Mul(Mul(rc, rc), d), d));
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

// 180/pi, one unit in the last place above the nearest extended value: significand
// E52EE0D31E0FBDC4, biased exponent 4004 hex.
constexpr Ext kDegreeFactor = 57.295779513082320880L;

namespace {
[[gnu::always_inline]] inline double radToDegOf(double x) {
  return ToDouble(Mul(kDegreeFactor, x));
}
}  // namespace

double RadToDeg(double x) { return radToDegOf(x); }

// No guard: a product of exactly 1 divides by zero in ArcSin, and a product beyond the double
// range overflows; both go to the caller.
double MaxPhaseError(double rc1, double rc2) {
  const double p = ToDouble(std::fabs(Mul(rc1, rc2)));
  return radToDegOf(internal::arcSinOf(p));
}

// No guard: only a product beyond the double range can fail (overflow), and that goes to the
// caller.
double MaxMisUpr(double rc1, double rc2) {
  const double a = ToDouble(Add(1.0L, std::fabs(Mul(rc1, rc2))));
  return ToDouble(Mul(log10Of(a), 20.0L));
}

double MaxMisLow(double rc1, double rc2) {
  try {
    const double a = ToDouble(Sub(1.0L, std::fabs(Mul(rc1, rc2))));
    return ToDouble(Mul(log10Of(a), 20.0L));
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

double MaxSWR(double swr1, double swr2) { return ToDouble(Mul(swr1, swr2)); }

// Level conversions. Each has its own guard; the logarithmic ones go on with Log10's 0.0.

namespace {

// Runs a level conversion under its guard.
template <typename F>
double levelGuard(F&& body) {
  try {
    return body();
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

}  // namespace

double PwrRatioToDB(double x) {
  return levelGuard([&] { return ToDouble(Mul(log10Of(x), 10.0L)); });
}

double VoltRatioToDB(double x) {
  return levelGuard([&] { return ToDouble(Mul(log10Of(x), 20.0L)); });
}

double MilliwattsToDBm(double x) {
  return levelGuard([&] { return ToDouble(Mul(log10Of(x), 10.0L)); });
}

double WattsToDBm(double x) {
  return levelGuard([&] { return MilliwattsToDBm(ToDouble(Mul(x, 1000.0L))); });
}

double DBWToDBm(double x) {
  return levelGuard([&] { return ToDouble(Add(x, 30.0L)); });
}

double DBuVToDBm(double x) {
  return levelGuard([&] { return ToDouble(Sub(x, 113.0L)); });
}

double MicrovoltsToDBm(double x) {
  return levelGuard([&] { return ToDouble(Sub(Mul(log10Of(x), 20.0L), 113.0L)); });
}

double VoltsToDBm(double x) {
  return levelGuard([&] { return MicrovoltsToDBm(ToDouble(Mul(x, 1000000.0L))); });
}

double DBToPwrRatio(double x) {
  return levelGuard([&] { return powerOf(10.0, ToDouble(Mul(0.1L, x))); });
}

double DBmToDBW(double x) {
  return levelGuard([&] { return ToDouble(Sub(x, 30.0L)); });
}

double DBmToDBuV(double x) {
  return levelGuard([&] { return ToDouble(Add(x, 113.0L)); });
}

double DBmToDBV(double x) {
  return levelGuard([&] { return ToDouble(Sub(Add(x, 113.0L), 120.0L)); });
}

double DBmToMilliwatts(double x) {
  return levelGuard([&] { return powerOf(10.0, ToDouble(Mul(0.1L, x))); });
}

double DBmToWatts(double x) {
  return levelGuard([&] { return ToDouble(Mul(DBmToMilliwatts(x), 0.001L)); });
}

double DBmToMicrovolts(double x) {
  return levelGuard([&] { return powerOf(10.0, ToDouble(Mul(Add(x, 113.0L), 0.05L))); });
}

double DBmToVolts(double x) {
  return levelGuard([&] { return ToDouble(Mul(DBmToMicrovolts(x), 0.000001L)); });
}

}  // namespace rfmath
