// The top-level domain names the link finder accepts after a name written
// without a scheme ("example.org/page"): the top-level entries of the ICANN
// section of the public suffix list (Debian's publicsuffix package,
// /usr/share/publicsuffix/public_suffix_list.dat), lower case, international
// names in their own script. Regenerate from a newer list when one adds names.
#include "app/capture/TopLevelDomains.h"

#include <QSet>
#include <QString>

namespace capture {

namespace {

// One string literal: the compiler joins the quoted pieces, so each piece but the last ends with a
// space. Without that space the last name of one piece and the first of the next would merge into
// a single false name, "accountants" and "aco" into "accountantsaco". Names must be lower case,
// because a lookup lowers only the label it is given and an entry with a capital would never
// match. Order does not matter and a repeated name is harmless, since the names end up in a set.
const char16_t *const names
    = u"aaa aarp abarth abb abbott abbvie abc able abogado abudhabi ac academy accenture accountant accountants "
      u"aco actor ad ads adult ae aeg aero aetna af afl africa ag agakhan agency ai aig airbus airforce airtel akdn "
      u"al alfaromeo alibaba alipay allfinanz allstate ally alsace alstom am amazon americanexpress americanfamily "
      u"amex amfam amica amsterdam analytics android anquan anz ao aol apartments app apple aq aquarelle ar arab "
      u"aramco archi army arpa art arte as asda asia associates at athleta attorney au auction audi audible audio "
      u"auspost author auto autos avianca aw aws ax axa az azure ba baby baidu banamex bananarepublic band bank bar "
      u"barcelona barclaycard barclays barefoot bargains baseball basketball bauhaus bayern bb bbc bbt bbva bcg bcn "
      u"be beats beauty beer bentley berlin best bestbuy bet bf bg bh bharti bi bible bid bike bing bingo bio biz bj "
      u"black blackfriday blockbuster blog bloomberg blue bm bms bmw bn bnpparibas bo boats boehringer bofa bom bond "
      u"boo book booking bosch bostik boston bot boutique box br bradesco bridgestone broadway broker brother "
      u"brussels bs bt build builders business buy buzz bv bw by bz bzh ca cab cafe cal call calvinklein cam camera "
      u"camp canon capetown capital capitalone car caravan cards care career careers cars casa case cash casino cat "
      u"catering catholic cba cbn cbre cbs cc cd center ceo cern cf cfa cfd cg ch chanel channel charity chase chat "
      u"cheap chintai christmas chrome church ci cipriani circle cisco citadel citi citic city cityeats cl claims "
      u"cleaning click clinic clinique clothing cloud club clubmed cm cn co coach codes coffee college cologne com "
      u"comcast commbank community company compare computer comsec condos construction consulting contact contractors "
      u"cooking cookingchannel cool coop corsica country coupon coupons courses cpa cr credit creditcard creditunion "
      u"cricket crown crs cruise cruises cu cuisinella cv cw cx cy cymru cyou cz dabur dad dance data date dating "
      u"datsun day dclk dds de deal dealer deals degree delivery dell deloitte delta democrat dental dentist desi "
      u"design dev dhl diamonds diet digital direct directory discount discover dish diy dj dk dm dnp do docs doctor "
      u"dog domains dot download drive dtv dubai dunlop dupont durban dvag dvr dz earth eat ec eco edeka edu "
      u"education ee eg email emerck energy engineer engineering enterprises epson equipment ericsson erni es esq "
      u"estate et etisalat eu eurovision eus events exchange expert exposed express extraspace fage fail fairwinds "
      u"faith family fan fans farm farmers fashion fast fedex feedback ferrari ferrero fi fiat fidelity fido film "
      u"final finance financial fire firestone firmdale fish fishing fit fitness fj flickr flights flir florist "
      u"flowers fly fm fo foo food foodnetwork football ford forex forsale forum foundation fox fr free fresenius frl "
      u"frogans frontdoor frontier ftr fujitsu fun fund furniture futbol fyi ga gal gallery gallo gallup game games "
      u"gap garden gay gb gbiz gd gdn ge gea gent genting george gf gg ggee gh gi gift gifts gives giving gl glass "
      u"gle global globo gm gmail gmbh gmo gmx gn godaddy gold goldpoint golf goo goodyear goog google gop got gov gp "
      u"gq gr grainger graphics gratis green gripe grocery group gs gt gu guardian gucci guge guide guitars guru gw "
      u"gy hair hamburg hangout haus hbo hdfc hdfcbank health healthcare help helsinki here hermes hgtv hiphop "
      u"hisamitsu hitachi hiv hk hkt hm hn hockey holdings holiday homedepot homegoods homes homesense honda horse "
      u"hospital host hosting hot hoteles hotels hotmail house how hr hsbc ht hu hughes hyatt hyundai ibm icbc ice "
      u"icu id ie ieee ifm ikano il im imamat imdb immo immobilien in inc industries infiniti info ing ink institute "
      u"insurance insure int international intuit investments io ipiranga iq ir irish is ismaili ist istanbul it itau "
      u"itv jaguar java jcb je jeep jetzt jewelry jio jll jmp jnj jo jobs joburg jot joy jp jpmorgan jprs juegos "
      u"juniper kaufen kddi ke kerryhotels kerrylogistics kerryproperties kfh kg ki kia kids kim kinder kindle "
      u"kitchen kiwi km kn koeln komatsu kosher kp kpmg kpn kr krd kred kuokgroup kw ky kyoto kz la lacaixa "
      u"lamborghini lamer lancaster lancia land landrover lanxess lasalle lat latino latrobe law lawyer lb lc lds "
      u"lease leclerc lefrak legal lego lexus lgbt li lidl life lifeinsurance lifestyle lighting like lilly limited "
      u"limo lincoln linde link lipsy live living lk llc llp loan loans locker locus lol london lotte lotto love lpl "
      u"lplfinancial lr ls lt ltd ltda lu lundbeck luxe luxury lv ly ma macys madrid maif maison makeup man "
      u"management mango map market marketing markets marriott marshalls maserati mattel mba mc mckinsey md me med "
      u"media meet melbourne meme memorial men menu merckmsd mg mh miami microsoft mil mini mint mit mitsubishi mk ml "
      u"mlb mls mma mn mo mobi mobile moda moe moi mom monash money monster mormon mortgage moscow moto motorcycles "
      u"mov movie mp mq mr ms msd mt mtn mtr mu museum music mutual mv mw mx my mz na nab nagoya name natura navy nba "
      u"nc ne nec net netbank netflix network neustar new news next nextdirect nexus nf nfl ng ngo nhk ni nico nike "
      u"nikon ninja nissan nissay nl no nokia northwesternmutual norton now nowruz nowtv nr nra nrw ntt nu nyc nz obi "
      u"observer office okinawa olayan olayangroup oldnavy ollo om omega one ong onion onl online ooo open oracle "
      u"orange org organic origins osaka otsuka ott ovh pa page panasonic paris pars partners parts party passagens "
      u"pay pccw pe pet pf pfizer ph pharmacy phd philips phone photo photography photos physio pics pictet pictures "
      u"pid pin ping pink pioneer pizza pk pl place play playstation plumbing plus pm pn pnc pohl poker politie porn "
      u"post pr pramerica praxi press prime pro prod productions prof progressive promo properties property "
      u"protection pru prudential ps pt pub pw pwc py qa qpon quebec quest racing radio re read realestate realtor "
      u"realty recipes red redstone redumbrella rehab reise reisen reit reliance ren rent rentals repair report "
      u"republican rest restaurant review reviews rexroth rich richardli ricoh ril rio rip ro rocher rocks rodeo "
      u"rogers room rs rsvp ru rugby ruhr run rw rwe ryukyu sa saarland safe safety sakura sale salon samsclub "
      u"samsung sandvik sandvikcoromant sanofi sap sarl sas save saxo sb sbi sbs sc sca scb schaeffler schmidt "
      u"scholarships school schule schwarz science scot sd se search seat secure security seek select sener services "
      u"seven sew sex sexy sfr sg sh shangrila sharp shaw shell shia shiksha shoes shop shopping shouji show showtime "
      u"si silk sina singles site sj sk ski skin sky skype sl sling sm smart smile sn sncf so soccer social softbank "
      u"software sohu solar solutions song sony soy spa space sport spot sr srl ss st stada staples star statebank "
      u"statefarm stc stcgroup stockholm storage store stream studio study style su sucks supplies supply support "
      u"surf surgery suzuki sv swatch swiss sx sy sydney systems sz tab taipei talk taobao target tatamotors tatar "
      u"tattoo tax taxi tc tci td tdk team tech technology tel temasek tennis teva tf tg th thd theater theatre tiaa "
      u"tickets tienda tiffany tips tires tirol tj tjmaxx tjx tk tkmaxx tl tm tmall tn to today tokyo tools top toray "
      u"toshiba total tours town toyota toys tr trade trading training travel travelchannel travelers "
      u"travelersinsurance trust trv tt tube tui tunes tushu tv tvs tw tz ua ubank ubs ug uk unicom university uno "
      u"uol ups us uy uz va vacations vana vanguard vc ve vegas ventures verisign vermögensberater vermögensberatung "
      u"versicherung vet vg vi viajes video vig viking villas vin vip virgin visa vision viva vivo vlaanderen vn "
      u"vodka volkswagen volvo vote voting voto voyage vu vuelos wales walmart walter wang wanggou watch watches "
      u"weather weatherchannel webcam weber website wedding weibo weir wf whoswho wien wiki williamhill win windows "
      u"wine winners wme wolterskluwer woodside work works world wow ws wtc wtf xbox xerox xfinity xihuan xin xxx xyz "
      u"yachts yahoo yamaxun yandex ye yodobashi yoga yokohama you youtube yt yun zappos zara zero zip zm zone "
      u"zuerich zw ελ ευ бг бел дети ею католик ком мкд мон москва онлайн орг рус рф сайт срб укр қаз հայ ישראל קום "
      u"ابوظبي اتصالات ارامكو الاردن البحرين الجزائر السعودية السعوديه السعودیة السعودیۃ العليان المغرب اليمن امارات "
      u"ايران ایران بارت بازار بيتك بھارت تونس سودان سوريا سورية شبكة عراق عرب عمان فلسطين قطر كاثوليك كوم مصر مليسيا "
      u"موريتانيا موقع همراه پاكستان پاکستان ڀارت कॉम नेट भारत भारतम् भारोत संगठन বাংলা ভারত ভাৰত ਭਾਰਤ ભારત ଭାରତ "
      u"இந்தியா இலங்கை சிங்கப்பூர் భారత్ ಭಾರತ ഭാരതം ලංකා คอม ไทย ລາວ გე みんな アマゾン クラウド グーグル コム ストア セール "
      u"ファッション ポイント 世界 "
      u"中信 中国 中國 中文网 亚马逊 企业 佛山 信息 健康 八卦 公司 公益 台湾 台灣 商城 商店 商标 嘉里 嘉里大酒店 在线 "
      u"大拿 天主教 娱乐 家電 广东 微博 慈善 我爱你 手机 招聘 政务 政府 新加坡 新闻 "
      u"时尚 書籍 机构 淡马锡 游戏 澳門 澳门 点看 移动 组织机构 网址 网店 网站 网络 联通 臺灣 谷歌 购物 通販 集团 "
      u"電訊盈科 飞利浦 食品 餐厅 香格里拉 香港 닷넷 닷컴 삼성 한국";

} // namespace

// Compares the whole label with the list, so the caller must cut out the last part of a host name
// first: "org" is found, while ".org", "example.org" and "org/" are not. International names match
// only in the script the list uses: "рф" is found, its "xn--" form is not. No Unicode
// normalisation takes place either, so a label whose accents are composed differently from the
// entry's counts as unknown. An unknown label simply gives false.
bool isTopLevelDomain(QStringView label)
{
    // Built on the first call and kept until the program ends, so only that call pays for
    // splitting the list, and later ones cost one hash lookup. C++ runs the initialiser of a local
    // static once even when several threads arrive together: one builds the set and the others
    // wait for it. Building it inside the function also means that code running during static
    // initialisation elsewhere can call this without depending on the order in which source files
    // are initialised.
    static const QSet<QString> all = [] {
        QSet<QString> set;
        // The view finds its length by scanning to the literal's terminating zero, and split()
        // returns views into the literal instead of copies: "aaa aarp abarth" gives "aaa", "aarp"
        // and "abarth". The literal lives as long as the program, so the views stay valid after
        // the temporary view that was split is gone. Skipping empty parts keeps a doubled or
        // trailing space from adding an empty name. toString() then makes the copy that the set
        // owns.
        for (const QStringView name : QStringView(names).split(u' ', Qt::SkipEmptyParts))
            set.insert(name.toString());
        // The finished set becomes the const static above, and nothing can add to it or remove
        // from it afterwards. Callers on several threads therefore only read it, which needs no
        // lock. A change to the names has to be made in the literal, as there is no way to extend
        // the set while the program runs.
        return set;
    }();
    // An empty label is answered without a copy or a lookup; the set holds no empty name, so the
    // answer would be false anyway. Other labels are copied because the set is keyed by QString,
    // then lowered: "De" becomes "de" and is found, "РФ" becomes "рф" and is found, "example"
    // stays as it is and is not. QString::toLower() ignores the user's locale, so "IO" becomes
    // "io" under Turkish settings too, where a locale-aware conversion would give a dotless i and
    // miss the entry.
    return !label.isEmpty() && all.contains(label.toString().toLower());
}

} // namespace capture
