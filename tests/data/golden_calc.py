#!/usr/bin/env python3
# Independent hand check of the golden calculation texts: recomputes the whole calculation text of a scheme in
# 40-digit decimal arithmetic, straight from the formulas, and writes it in Windows-1251 with CR LF line ends.
# It also writes the scheme as a scheme file (.tvr) of its own making. golden_two_pipe.py and golden_one_pipe.py
# hold the schemes; run one of them: python3 golden_one_pipe.py > FILE.txt, or with --tvr > FILE.tvr.
import sys
from decimal import Decimal as D, getcontext, ROUND_HALF_UP, ROUND_HALF_EVEN, ROUND_DOWN

getcontext().prec = 40


def dbl(x):
    """The exact value of a number stored in a table field (a double)."""
    return D(float(x))


# ---- number formatting and rounding ----
def fmt(decimals, x):
    x = D(x)
    if x == 0:
        return "-"
    # 18 significant digits first, then the decimals, ties away from zero
    exp = x.adjusted()
    x18 = x.quantize(D(1).scaleb(exp - 17), rounding=ROUND_HALF_EVEN)
    q = abs(x18).quantize(D(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    if q == 0:
        return "-"
    s = f"{q:f}"
    ip, _, fp = s.partition(".")
    groups = []
    while len(ip) > 3:
        groups.insert(0, ip[-3:])
        ip = ip[:-3]
    groups.insert(0, ip)
    out = "`".join(groups) + ("." + fp if decimals > 0 else "")
    return ("-" if x < 0 else "") + out


def F3(x):
    return fmt(3, x)


def F4(x):
    return fmt(4, x)


def round_half(v):
    r = v.to_integral_value(rounding=ROUND_HALF_EVEN)
    t = v.to_integral_value(rounding=ROUND_DOWN)
    if t % 2 == 0 and v - t == D("0.5"):
        r += 1
    return r


def RD(decimals, v):
    v = D(v)
    t = v.to_integral_value(rounding=ROUND_DOWN)
    p = D(10) ** decimals
    return t + round_half((v - t) * p) / p


def stored(decimals, v):
    """RoundDecimals, then kept in a double field."""
    return dbl(RD(decimals, v))


class Text:
    """The calculation text: CalcTextLine and CalcTextPart."""

    def __init__(self):
        self.lines = []
        self.partial = ""

    def line(self, first, second=""):
        self.lines.append(self.partial + first)
        self.partial = ""
        if second:
            self.lines.append(second)

    def part(self, first, second=""):
        self.partial += first
        if second:
            self.lines.append(self.partial + second)
            self.partial = ""

    def cp1251(self):
        assert self.partial == ""
        return "".join(l + "\r\n" for l in self.lines).encode("cp1251")


# ---- the scheme ----
# scheme: napor, pump, naporvh, tiprasch, t1, t2, two_pipe, heat (settings; consumers are always calculated);
# segments: (uz1, uz2, gp1, go1, konec, dp, do, lp, lo, zp, zo, kp, ko, huz1, huz2) in table order;
# pumps: (uz, napor, mesto (0 supply, 1 return), tip (0 pump, 1 resistance)); consumers: (uz, name, priznak
# (0 direct, 1 elevator), gi, ha, ui, visota).
def main_lines(segments, pump):
    nodes = []
    for s in segments:
        for n in (s[0], s[1]):
            if n not in nodes:
                nodes.append(n)
    neigh = {}
    for n in nodes:
        lst = []
        for s in segments:
            if s[0] == n and s[1] not in lst:
                lst.append(s[1])
            if s[1] == n and s[0] not in lst:
                lst.append(s[0])
        neigh[n] = lst
    node_list = list(nodes)
    nb_lists = [list(neigh[n]) for n in nodes]
    lines = [[pump]]
    for _ in range(len(node_list)):
        K = len(lines)
        for k in range(K):
            last = lines[k][-1]
            if last not in node_list:
                continue
            c = node_list.index(last)
            nb = [x for x in nb_lists[c] if x != 0]
            node_list = [0 if x == last else x for x in node_list]
            nb_lists = [[0 if x == last else x for x in l] for l in nb_lists]
            if not nb:
                continue
            copy = list(lines[k])
            lines[k].append(nb[0])
            if len(nb) == 1:
                continue
            for extra in nb[1:]:
                lines.append(copy + [extra])
            break
    return nodes, lines


def flows(segments, lines, two_pipe):
    gp = [D(0)] * len(segments)
    go = [D(0)] * len(segments)
    counted = [False] * len(segments)
    for m in lines:
        S = B = D(0)
        a = m[-1]
        for i in range(len(m) - 2, -1, -1):
            c = m[i]
            for j, s in enumerate(segments):
                if (s[0] == a and s[1] == c) or (s[1] == a and s[0] == c):
                    e = d = D(0)
                    if s[4] and not counted[j]:
                        e, d = dbl(s[2]), dbl(s[3])
                        counted[j] = True
                    S += e
                    B += d
                    if not two_pipe:
                        B = D(0)
                    gp[j] = dbl(gp[j] + S)
                    go[j] = dbl(go[j] + B)
            a = c
    return gp, go


Pi, g, rho = D("3.14"), D("9.81"), D(1000)


def velocity(G, d):
    J = d * d * (D("3.6") * Pi) * rho
    return 4 * G / J if J != 0 else D(0)


def friction(d, k):
    a = D(0)
    if k != 0:
        t = D("1.14") + 2 * (1000 * d / k).log10()
        a = t * t
    return 1 / a if a != 0 else D(0)


def segment_blocks(text, segments, gp, go, two_pipe):
    """Step 6: the segment blocks; returns the stored dhp and dho of every segment."""
    dhp_st, dho_st = [], []
    for j, s in enumerate(segments):
        label = f"{s[0]}-{s[1]}"
        dp, do, lp, lo, zp, zo, kp, ko = (dbl(x) for x in s[5:13])
        vp = velocity(gp[j], dp)
        lamp = friction(dp, kp)
        Rp = vp * vp * lamp * 1000 / (2 * g * dp)
        dhp = vp * vp * zp / (2 * g) + Rp * lp / 1000
        vo = lamo = Ro = dho = D(0)
        if two_pipe:
            vo = velocity(go[j], do)
            lamo = friction(do, ko)
            Ro = vo * vo * lamo * 1000 / (2 * g * do)
            dho = vo * vo * zo / (2 * g) + Ro * lo / 1000
        dh = dhp + dho
        text.line("")
        text.line("Участок №" + label)
        text.line("-" * 17)
        text.line("Расход воды по подающему трубопроводу gp=" + F3(gp[j]) + " (м3/ч)")
        text.line("Внутренний диаметр подающего трубопровода dp=" + F4(dp) + " (м)")
        text.line("Длина подающего трубопровода на участке  lp=" + F3(lp) + " (м)")
        text.line("Cумма коэф.местных сопротивлений на участке по подающему трубопроводу zp=" + F3(zp) + " ")
        text.line("Абсолютная шероховатость подающего трубопровода на участке kp=" + F3(kp) + " (мм)")
        if two_pipe:
            text.line("Расход воды по обратному трубопроводу go=" + F3(go[j]) + " (м3/ч)")
            text.line("Внутренний диаметр обратного трубопровода do=" + F4(do) + " (м)")
            text.line("Длина обратного трубопровода на участке  lo=" + F3(lo) + " (м)")
            text.line("Cумма коэф.местных сопротивлений на участке по обратному трубопроводу zo=" + F3(zo) + " ")
            text.line("Абсолютная шероховатость обратного трубопровода на участке ko=" + F3(ko) + " (мм)")
        text.line("Средняя скорость воды в подающем трубопроводе на участке",
                  " vp=4*Gp/(3.6*Pi*dp^2)*ro)=" + F3(vp) + " (м/c)")
        text.line("Безразмерный коэф. трения в подающем трубопроводе на участке",
                  " lamp=1/( 1.14+2*lg(1000*dp/kp) )^2=" + F3(lamp) + " ")
        text.line("Удельная линейная потеря напора в подающем трубопроводе на участке ",
                  " Rp=lamp*vp[i]^2*1000/(2*g*dp)=" + F3(Rp) + " (мм/м)")
        text.line("Потеря напора в подающем трубопроводе на участке ",
                  " dhp=Rp*lp[i]/1000 + zp*vp^2/(2*g)=" + F3(dhp) + " (м)")
        if two_pipe:
            text.line("Средняя скорость воды в обратном трубопроводе на участке",
                      " vo=4*Go/(3.6*Pi*do^2)*ro)=" + F3(vo) + " (м/c)")
            text.line("Безразмерный коэф. трения в обратном трубопроводе на участке",
                      " lamo=1/( 1.14+2*lg(1000*do/ko) )^2=" + F3(lamo) + " ")
            text.line("Удельная линейная потеря напора в обратном трубопроводе на участке ",
                      " Ro=lamo*vo[i]^2*1000/(2*g*do)=" + F3(Ro) + " (мм/м)")
            text.line("Потеря напора в обратном трубопроводе на участке ",
                      " dho=Ro*lo[i]/1000 + zo*vo^2/(2*g)=" + F3(dho) + " (м)")
        text.line("Суммарная потеря давления на участке ", " dh:=dhp+dho=" + F3(dh) + " (м)")
        dhp_st.append(stored(3, dhp))
        dho_st.append(stored(3, dho))
        sys.stderr.write(f"{label}: gp={gp[j]} go={go[j]} vp={vp:.6f} dhp={dhp:.6f} dho={dho:.6f}\n")
    return dhp_st, dho_st


def heads(text, sc, nodes, lines, dhp_st, dho_st):
    """Part C of the text after the head calculation; returns the node table, MaxEndLoss, the inlet head and
    every segment's poteri."""
    segments, pumps, consumers, pump = sc["segments"], sc["pumps"], sc["consumers"], sc["pump"]
    uzly = {n: dict(nap1=D(0), nap2=D(0), nap1o=D(0), nap2o=D(0), huz=D(0), poterp=D(0), potero=D(0), rasp=D(0))
            for n in sorted(nodes)}

    def set_node(n, field, v):
        if n in uzly:
            uzly[n][field] = stored(3, v)

    def seg_value(values, a, b):
        for j, s in enumerate(segments):
            if (s[0] == a and s[1] == b) or (s[0] == b and s[1] == a):
                return values[j]
        return D(0)

    marks = {}

    def apply_devices(node, pipe, head):
        for i, (uz, napor, mesto, tip) in enumerate(pumps):
            if uz != node:
                continue
            if pipe == 0 and not marks[i][0] and mesto == 0:
                head = head + dbl(napor) if tip == 0 else head - dbl(napor) if tip == 1 else head
                marks[i][0] = True
            if pipe == 1 and not marks[i][1] and mesto == 1:
                head = head - dbl(napor) if tip == 0 else head + dbl(napor) if tip == 1 else head
                marks[i][1] = True
        return head

    Outlet = D(sc["napor"])
    Inlet = D(sc["naporvh"]) if sc["tiprasch"] == 1 else D(10)
    text.line("")
    text.line("Рассчет напоров во всех узлах схемы")
    text.line("-" * 35)
    hz = D(0)
    for n in uzly:
        for s in segments:
            if s[0] == pump:
                hz = dbl(s[13])
            if s[1] == pump:
                hz = dbl(s[14])
            if s[0] == n or s[1] == n:
                uzly[n]["huz"] = dbl(s[13]) if s[0] == n else dbl(s[14])
                break
    text.line("Исходный напор для узла  " + fmt(0, pump) + " задан " + F3(Outlet) + " (м)")
    text.line("Геодезическая высота узла " + fmt(0, pump) + " равна " + F3(hz) + " (м)")
    Outlet += hz
    Inlet += hz
    text.line("Напор на выходе сетевого насоса с учетом геодезической высоты = " + F3(Outlet) + " (м)")
    text.line("")
    set_node(pump, "nap1", Outlet)
    set_node(pump, "nap1o", Inlet)
    for m in lines:
        a, H, Ho = pump, Outlet, Inlet
        marks = {i: [False, False] for i in range(len(pumps))}
        for b in m:
            dhp = seg_value(dhp_st, a, b)
            dho = seg_value(dho_st, a, b)
            Ha = apply_devices(a, 0, H)
            Hoa = apply_devices(a, 1, Ho)
            Hb = Ha - dhp
            Hob = Hoa + dho
            Hb2 = apply_devices(b, 0, Hb)
            Hob2 = apply_devices(b, 1, Hob)
            set_node(a, "nap2", Ha)
            set_node(b, "nap1", Hb)
            set_node(b, "nap2", Hb2)
            set_node(a, "nap2o", Hoa)
            set_node(b, "nap1o", Hob)
            set_node(b, "nap2o", Hob2)
            set_node(a, "poterp", Outlet - Ha)
            set_node(b, "poterp", Outlet - Hb2)
            set_node(a, "potero", Hoa - Inlet)
            set_node(b, "potero", Hob2 - Inlet)
            a, H, Ho = b, Hb2, Hob2
    max_end_loss = D(-999999)
    for m in lines:
        E = m[-1]
        s_ = uzly[E]["poterp"] + uzly[E]["potero"] if E in uzly else D(0)
        h = next((dbl(c[4]) for c in consumers if c[0] == E), D(0))
        if max_end_loss < s_ + h:
            max_end_loss = s_ + h
    X = Outlet - max_end_loss - Inlet
    Inlet = Outlet - max_end_loss
    if sc["tiprasch"] == 1:
        X = D(0)
        Inlet = D(sc["naporvh"])
    poteri = [D(0)] * len(segments)
    for n, u in uzly.items():
        u["nap1o"] = dbl(u["nap1o"] + X)
        u["nap2o"] = dbl(u["nap2o"] + X)
        u["rasp"] = dbl(u["nap2"] - u["nap2o"])
        for j, s in enumerate(segments):
            if s[1] == n:
                poteri[j] = dbl(u["poterp"] + u["potero"])

    two_pipe = sc["two_pipe"]
    text.line("")
    text.line("Произвел расчет напоров во всех узлах схемы:")
    dashes = " ".join(["-"] * 44)
    text.line(dashes)
    if two_pipe:
        if sc["tiprasch"] == 1:
            text.line("Напор на входе сетевого насоса с учетом геодезической высоты принят пользователем = "
                      + F3(Inlet) + " (м)")
        else:
            text.line("Напор на входе сетевого насоса рассчитан = " + F3(Inlet) + " (м)")
        text.line(dashes)
    text.line("Напоры во всех узлах схемы рассчитаны.")
    text.line("Формат вывода результатов расчета: [номер узла] напор(м) - [номер узла] напор(м) - ...")

    def node_list_text(m, f1, f2):
        for k, n in enumerate(m):
            if k > 0:
                text.part(" - ")
            text.part("[" + str(n) + "] ")
            if n in uzly:
                u = uzly[n]
                text.part(F3(u[f1]))
                if u[f2] != u[f1]:
                    text.part("/" + F3(u[f2]))
                text.part("(м)")

    for i, m in enumerate(lines, 1):
        text.line("")
        text.line(dashes)
        text.line(f"Магистраль № {i}(прямой трубопровод):" if two_pipe else f"Магистраль № {i}:")
        node_list_text(m, "nap1", "nap2")
        if two_pipe:
            text.line("")
            text.line(f"Магистраль № {i}(обратный трубопровод):")
            node_list_text(m, "nap1o", "nap2o")
    text.line("")
    return uzly, max_end_loss, poteri


# ---- consumers and heat ----
TEMPS = list(range(0, 201, 5)) + [225, 250, 275, 300, 325, 350, 360]
CAPS = ("4.217 4.204 4.193 4.186 4.182 4.181 4.179 4.178 4.179 4.181 4.182 4.183 4.185 4.188 4.19 4.194 4.197 4.203 "
        "4.205 4.213 4.216 4.226 4.233 4.24 4.24 4.254 4.27 4.28 4.29 4.3 4.31 4.335 4.35 4.364 4.38 4.389 4.42 4.444 "
        "4.46 4.404 4.497 4.648 4.867 5.202 5.769 6.861 10.1 14.6").split()
CAPS = [D(c) for c in CAPS]
assert len(TEMPS) == 48 and len(CAPS) == 48


def interpolate(x):
    c = -1
    for d in range(48):
        if TEMPS[d] == x:
            c = d
    if c == -1:
        for d in range(47):
            if TEMPS[d] >= x >= TEMPS[d + 1] or TEMPS[d] <= x <= TEMPS[d + 1]:
                c = d
                break
    if c == -1:
        return D("4.18")
    if TEMPS[c] == x:
        return CAPS[c]
    return (CAPS[c] - CAPS[c + 1]) / (TEMPS[c] - TEMPS[c + 1]) * (x - TEMPS[c + 1]) + CAPS[c + 1]


def enthalpies(text, sc):
    t1, t2, two_pipe = D(sc["t1"]), D(sc["t2"]), sc["two_pipe"]
    text.line(" Для оценки потребляемого количества тепла абонентами найдем энтельпию воды.")
    text.line(" при температуре t_воды = " + fmt(0, t1) + " (град.) в подающем трубопроводе")
    c1 = interpolate(t1)
    h1 = c1 * t1
    text.line(" принимаем энтальпию h= " + F3(c1) + " * t_воды =  " + F3(h1) + " (КДж/кг)")
    h2 = D(0)
    if two_pipe:
        text.line(" при температуре t_воды_обр = " + fmt(0, t2) + " (град.) в обратном трубопроводе")
        c2 = interpolate(t2)
        h2 = c2 * t2
        text.line(" принимаем энтальпию h_обр= " + F3(c2) + " * t_воды_обр =  " + F3(h2) + " (КДж/кг)")
    text.line("Давление незначительно меняет энтальпию, поэтому в интервале 2-10 атмосфер им пренебрегаем.")
    h1 = h1 / D("4.19")
    text.line("Переведем энтальпию из КДж/кг в Килокалории (из расчета, что 1Ккал=4.19 КДж/кг)")
    text.line("h=  " + F3(h1) + " (ККал/кг)")
    if two_pipe:
        h2 = h2 / D("4.19")
        text.line("h_обр=  " + F3(h2) + " (ККал/кг)")
    return h1, h2


def own_nozzle(text, gi, ha, ui):
    ds = D(0) if ha == 0 or 1 + ui == 0 else D("8.5") * (gi ** 2 / ((1 + ui) ** 2 * ha)).sqrt().sqrt()
    text.line("Диаметр сопла элеватора", "ds=8.5* ( gi^2/((1+ui)^2 * ha))^0.25=" + F3(ds) + " (мм)")


def consumer_blocks(text, sc, uzly):
    text.line("")
    text.line("          Расчет потребителей")
    text.line("          ===================")
    h1 = h2 = D(0)
    if sc["heat"]:
        h1, h2 = enthalpies(text, sc)
    no_diaphragm = "Так как избыточного напора нет, то диафрагма не требуется."
    for uz, name, priznak, gi, ha, ui, _ in sc["consumers"]:
        gi, ha, ui = dbl(gi), dbl(ha), dbl(ui)
        u = uzly[uz]
        hr = stored(3, u["rasp"] if sc["two_pipe"] else u["nap2"])
        text.line("")
        text.line("Расчет потребителя " + name)
        text.line("-" * 32)
        text.line("Исходные данные: ")
        text.line("Потребитель подключен к узлу -  " + str(uz))
        text.line("Схема присоединения потребителя к сети -  " + ("элеваторное" if priznak == 1 else "дроссельное"))
        text.line("Расход сетевой воды через устройство  Gi=" + F3(gi) + " (т/час)")
        text.line("Сопротивление потребителя  ha=" + F3(ha) + " (м)")
        text.line("Располагаемый напор перед потребителем  hr=" + F3(hr) + " (м)")
        if priznak == 1:
            text.line("Коэф. смешения  ui=" + F3(ui))
        sys.stderr.write(f"{name}: hr={hr}\n")
        if hr < ha:
            text.line(no_diaphragm)
        elif priznak == 0:
            dn = RD(3, hr - ha)
            text.line("Дросселируемый напор ", "(hr-ha)=" + F3(dn) + " (м)")
            if dn == 0:
                text.line(no_diaphragm)
            else:
                dot = 10 * gi.sqrt() / dn.sqrt().sqrt()
                text.line("Диаметр отверстия дроссельной диафрагмы", "dot=10*(gi^0.5/(hr-ha)^0.25)=" + F3(dot) + " (мм)")
        else:
            hp = (1 + ui) ** 2 * D("1.4") * ha
            text.line("Минимально необходимый располагаемый напор для нормальной работы элеватора",
                      "hp=1.4*ha*(1+ui)^2=" + F3(hp) + " (м)")
            dn = hr - hp
            if dn < 0:
                dn = hr
            text.line("Дросселируемый напор = " + F3(dn) + " (м)")
            dg = D(0) if ha == 0 else D("8.5") * (gi ** 2 * (1 + ui) ** 2 / ha).sqrt().sqrt()
            text.line("Диаметр горловины камеры смешения элеватора",
                      "dg=8.5* ( gi^2* (1+ui)^2 /ha )^0.25=" + F3(dg) + " (мм)")
            if RD(3, hr) == RD(3, hp):
                text.line("Минимально необходимый располагаемый напор для нормальной работы элеватора hp равен",
                          "располагаемому напору перед потребителем hr.")
                own_nozzle(text, gi, ha, ui)
            else:
                text.line("Минимально необходимый располагаемый напор для нормальной работы элеватора hp не равен",
                          "располагаемому напору перед потребителем hr.")
                ds = D(0) if hr == 0 else D("9.6") * (gi ** 2 / hr).sqrt().sqrt()
                text.line("Диаметр сопла элеватора", "ds=9.6* ( gi^2/hr)^0.25=" + F3(ds) + " (мм)")
            if hr / hp > 2:
                excess = hr - hp
                text.line("У потребителя большой располагаемый напор (HR/HP>2) !",
                          "Избыточный напор (HR-HP) = " + F3(excess) + " (м)")
                text.line("Его следует погасить дросселирующей шайбой !")
                own_nozzle(text, gi, ha, ui)
                dot = 10 * gi.sqrt() / excess.sqrt().sqrt()
                text.line("Диаметр отверстия дроссельной диафрагмы", "dot=10*(gi^0.5/(hr-ha)^0.25)=" + F3(dot) + " (мм)")
        if sc["heat"]:
            if sc["two_pipe"]:
                Q, formula = gi * 1000 * (h1 - h2), "Q=1000*Gi*(h_подающ-h_обр)="
            else:
                Q, formula = gi * 1000 * h1, "Q=1000*Gi*h="
            text.line("Количество теплоты, потребляемое потребителем",
                      formula + F3(Q) + " (Ккал/час) = " + fmt(9, Q / 1000000) + " (Гкал/час)")


def calculation_text(sc):
    """The whole calculation text of a scheme whose consumers are calculated, as Windows-1251 bytes."""
    text = Text()
    nodes, lines = main_lines(sc["segments"], sc["pump"])
    gp, go = flows(sc["segments"], lines, sc["two_pipe"])
    text.line("")
    text.line("              Расчет:")
    text.line("              =======")
    text.line("")
    dhp_st, dho_st = segment_blocks(text, sc["segments"], gp, go, sc["two_pipe"])
    uzly, max_end_loss, poteri = heads(text, sc, nodes, lines, dhp_st, dho_st)
    for p in poteri:
        if p > max_end_loss:
            max_end_loss = p
    text.line("Общие потери по магистрали= " + F3(max_end_loss) + " (м)")
    consumer_blocks(text, sc, uzly)
    return text.cp1251()


# ---- the scheme file ----
SCRAMBLE_KEY = 0xA7


def pad(text, width):
    return text.strip()[:width].ljust(width)


def scheme_file(sc):
    """The scheme as a file of the current format ("3.3"), with only the fields the calculation reads: the program
    reads fields by name, and the ones a file does not store read as empty."""
    def cell(value):
        return repr(float(value)) if isinstance(value, float) else str(value)

    param = [("napor", "F", 16, sc["napor"]), ("vid", "I", 12, 1 if sc["two_pipe"] else 0), ("ispotreb", "I", 12, 1),
             ("uznasos", "I", 12, sc["pump"]), ("naporvh", "F", 16, sc["naporvh"]),
             ("tiprasch", "I", 12, sc["tiprasch"]), ("flagteplo", "I", 12, 1 if sc["heat"] else 0),
             ("t_voda", "F", 16, sc["t1"]), ("t_voda2", "F", 16, sc["t2"])]
    shem_fields = [("n_uch", "S", 12), ("uz1", "I", 12), ("uz2", "I", 12), ("gp1", "F", 16), ("go1", "F", 16),
                   ("konec", "B", 1), ("dp", "F", 16), ("do", "F", 16), ("lp", "F", 16), ("lo", "F", 16),
                   ("zp", "F", 16), ("zo", "F", 16), ("kp", "F", 16), ("ko", "F", 16), ("huz1", "F", 16),
                   ("huz2", "F", 16)]
    shem_rows = [[f"{s[0]}-{s[1]}", s[0], s[1], s[2], s[3], 1 if s[4] else 0] + list(s[5:15]) for s in sc["segments"]]
    abonent_fields = [("uz", "I", 12), ("potreb", "S", 80), ("priznak", "I", 12), ("gi", "F", 16), ("ha", "F", 16),
                      ("ui", "F", 16), ("visota", "F", 16)]
    nasos_fields = [("uz", "I", 12), ("napor", "F", 16), ("mesto", "I", 12), ("tip", "I", 12)]
    tables = [("Param", [f[:3] for f in param], [[f[3] for f in param]]),
              ("Shem", shem_fields, shem_rows),
              ("Abonent", abonent_fields, [list(c) for c in sc["consumers"]]),
              ("Nasos", nasos_fields, [list(p) for p in sc["pumps"]])]
    head = pad("3.3", 30) + pad(str(len(tables)), 5)
    for name, fields, rows in tables:
        head += pad(name, 30) + pad(str(len(fields)), 5) + pad(str(len(rows)), 20)
        for field, letter, width in fields:
            head += pad(field, 30) + letter + pad(str(width), 4)
    records = "".join(pad(cell(v), width) for _, fields, rows in tables for row in rows
                      for (_, _, width), v in zip(fields, row))
    return bytes(b ^ SCRAMBLE_KEY for b in (head + records).encode("cp1251"))


def run(scheme):
    out = scheme_file(scheme) if "--tvr" in sys.argv[1:] else calculation_text(scheme)
    sys.stdout.buffer.write(out)
