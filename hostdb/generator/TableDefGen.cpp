// Reads the table-definition source of the host database and writes, from that one source, the
// add-in's ZVRO wrappers and the host emulator's schema, so the two can never disagree.
//
//   zenta-tabledef-gen SOURCE.def ADDIN_OUT_DIR HOST_OUT_DIR
//
// A source that contradicts itself is refused with a message naming the line: above all a field
// of a base whose number differs between two tables of that base, because the add-in keeps one
// field-number cache per base accessor for all the tables derived from it.
#include <algorithm>
#include <cctype>
#include <functional>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kClassCount = 585;

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Field {
    int no = 0;
    std::string name;
    std::string kind;
    bool get = false;
    bool set = false;
    int run = 0;  // > 0: the first of a run of numbered fields, with an indexed accessor
    std::string owner;  // class or base that declared it
    int line = 0;
};

struct Ref {
    int no = 0;
    std::string role;
    std::string target;  // to-one: the referenced class or base; list: the list class
    std::string column;
    std::string classColumn;
    bool get = false;
    bool set = false;
    bool list = false;
    std::string itemClass;
    std::string itemColumn;
    int line = 0;
};

struct Finder {
    std::string name;
    std::vector<std::string> fields;
    int line = 0;
};

struct Cls {
    bool isBase = false;
    int no = -1;
    std::string name;
    std::string base;  // "record", "list" or the name of a base
    std::string table;
    std::string key;
    std::vector<Field> fields;  // declared here (runs unexpanded)
    std::vector<Ref> refs;
    std::string item;
    bool create = false;
    bool findById = false;
    std::vector<Finder> finders;
    std::vector<std::vector<std::string>> indexes;
    std::vector<std::pair<int, std::string>> counters;
    std::vector<std::pair<int, std::vector<std::pair<std::string, std::string>>>> rows;  // line, field = value
    int line = 0;
};

const std::set<std::string> kKinds = {"text", "memo", "wtext", "int", "id", "flag", "date", "time", "datetime"};

[[noreturn]] void Fail(int line, const std::string& what) {
    throw SourceError("line " + std::to_string(line) + ": " + what);
}

int ToInt(const std::string& s, int line) {
    try {
        size_t used = 0;
        int v = std::stoi(s, &used);
        if (used != s.size()) Fail(line, "not a number: " + s);
        return v;
    } catch (const std::logic_error&) {
        Fail(line, "not a number: " + s);
    }
}

class Schema {
public:
    std::vector<Cls> classes;  // in source order
    std::map<std::string, size_t> byName;
    std::map<int, std::string> byNo;
    std::set<int> none;

    void Read(std::istream& in) {
        std::string text;
        int lineNo = 0;
        Cls* cur = nullptr;
        while (std::getline(in, text)) {
            ++lineNo;
            if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
            std::istringstream ls(text);
            std::vector<std::string> t;
            for (std::string w; ls >> w;) t.push_back(w);
            if (t.empty()) continue;
            bool indented = text[0] == ' ' || text[0] == '\t';
            if (!indented) {
                cur = nullptr;
                if (t[0] == "none" && t.size() == 2) {
                    int no = ToInt(t[1], lineNo);
                    CheckNo(no, lineNo);
                    none.insert(no);
                    byNo[no] = "";
                } else if (t[0] == "base" && t.size() == 4 && t[2] == ":") {
                    cur = &Add(lineNo, true, -1, t[1], t[3]);
                } else if (t[0] == "class" && t.size() == 5 && t[3] == ":") {
                    int no = ToInt(t[1], lineNo);
                    CheckNo(no, lineNo);
                    cur = &Add(lineNo, false, no, t[2], t[4]);
                    byNo[no] = t[2];
                } else {
                    Fail(lineNo, "expected 'base', 'class' or 'none'");
                }
                continue;
            }
            if (!cur) Fail(lineNo, "an indented line belongs under a base or class");
            Member(*cur, t, lineNo);
        }
        for (int i = 0; i < kClassCount; ++i)
            if (!byNo.count(i)) throw SourceError("class number " + std::to_string(i) + " is missing");
    }

    const Cls& Get(const std::string& name, int line) const {
        auto it = byName.find(name);
        if (it == byName.end()) Fail(line, "unknown class " + name);
        return classes[it->second];
    }
    bool Has(const std::string& name) const { return byName.count(name) != 0; }

    // record or list, following the bases.
    std::string RootKind(const Cls& c) const {
        const Cls* p = &c;
        for (int guard = 0; guard < 64; ++guard) {
            if (p->base == "record" || p->base == "list") return p->base;
            p = &Get(p->base, p->line);
        }
        Fail(c.line, "the bases of " + c.name + " form a cycle");
    }

    // The chain from the outermost base down to the class itself.
    std::vector<const Cls*> Chain(const Cls& c) const {
        std::vector<const Cls*> chain;
        const Cls* p = &c;
        while (true) {
            chain.push_back(p);
            if (p->base == "record" || p->base == "list") break;
            p = &Get(p->base, p->line);
            if (chain.size() > 64) Fail(c.line, "the bases of " + c.name + " form a cycle");
        }
        std::reverse(chain.begin(), chain.end());
        return chain;
    }

    bool DerivesFrom(const Cls& c, const std::string& base) const {
        for (const Cls* p : Chain(c))
            if (p->name == base) return true;
        return false;
    }

    // The fields of a class with its bases' fields, runs expanded, gaps not filled.
    std::vector<Field> AllFields(const Cls& c) const {
        std::map<int, Field> byNumber;
        std::map<std::string, Field> byFieldName;
        for (const Cls* p : Chain(c)) {
            for (const Field& f : p->fields) {
                int count = f.run > 0 ? f.run : 1;
                for (int i = 0; i < count; ++i) {
                    Field e = f;
                    e.no = f.no + i;
                    if (f.run > 0) e.name = RunName(f.name, i, f.line);
                    if (i > 0) e.run = 0;
                    auto named = byFieldName.find(e.name);
                    if (named != byFieldName.end()) {
                        if (named->second.no != e.no)
                            Fail(e.line, "field " + e.name + " of " + named->second.owner + " has number " +
                                             std::to_string(named->second.no) + ", but " + p->name +
                                             " gives it number " + std::to_string(e.no) + " in table " + c.name +
                                             ": a base field keeps one number in every table of its base");
                        continue;
                    }
                    auto numbered = byNumber.find(e.no);
                    if (numbered != byNumber.end())
                        Fail(e.line, "field number " + std::to_string(e.no) + " of table " + c.name + " is both " +
                                         numbered->second.name + " and " + e.name);
                    byNumber[e.no] = e;
                    byFieldName[e.name] = e;
                }
            }
        }
        std::vector<Field> out;
        for (auto& [no, f] : byNumber) out.push_back(f);
        return out;
    }

    static std::string RunName(const std::string& first, int i, int line) {
        size_t digits = 0;
        while (digits < first.size() && std::isdigit(static_cast<unsigned char>(first[first.size() - 1 - digits])))
            ++digits;
        if (digits == 0) Fail(line, "the first field of a run must end in 0: " + first);
        std::string stem = first.substr(0, first.size() - digits);
        std::string num = std::to_string(i);
        while (num.size() < digits) num = "0" + num;
        return stem + num;
    }

    std::vector<Ref> AllRefs(const Cls& c) const {
        std::map<int, Ref> byNumber;
        for (const Cls* p : Chain(c))
            for (const Ref& r : p->refs) {
                if (byNumber.count(r.no)) Fail(r.line, "reference " + std::to_string(r.no) + " of " + c.name + " is given twice");
                byNumber[r.no] = r;
            }
        std::vector<Ref> out;
        for (auto& [no, r] : byNumber) out.push_back(r);
        return out;
    }

    bool IsConcrete(const Cls& c) const { return !c.isBase || c.no >= 0; }

private:
    void CheckNo(int no, int line) {
        if (no < 0 || no >= kClassCount) Fail(line, "class number out of 0 to 584: " + std::to_string(no));
        if (byNo.count(no)) Fail(line, "class number " + std::to_string(no) + " is given twice");
    }

    Cls& Add(int line, bool isBase, int no, const std::string& name, const std::string& base) {
        if (byName.count(name)) Fail(line, "class " + name + " is given twice");
        Cls c;
        c.isBase = isBase;
        c.no = no;
        c.name = name;
        c.base = base;
        c.line = line;
        byName[name] = classes.size();
        classes.push_back(c);
        return classes.back();
    }

    static void Flags(const std::vector<std::string>& t, size_t from, bool& get, bool& set, int line) {
        for (size_t i = from; i < t.size(); ++i) {
            if (t[i] == "get") get = true;
            else if (t[i] == "set") set = true;
            else Fail(line, "unexpected word " + t[i]);
        }
    }

    void Member(Cls& c, const std::vector<std::string>& t, int line) {
        const std::string& w = t[0];
        if (w == "table" && t.size() == 2) {
            c.table = t[1];
        } else if (w == "key" && t.size() == 2) {
            c.key = t[1];
        } else if (w == "field" && t.size() >= 4) {
            Field f;
            f.no = ToInt(t[1], line);
            f.name = t[2];
            f.kind = t[3];
            f.owner = c.name;
            f.line = line;
            if (f.no < 0) Fail(line, "a field number is 0 or more");
            if (!kKinds.count(f.kind)) Fail(line, "unknown field kind " + f.kind);
            for (size_t i = 4; i < t.size(); ++i) {
                if (t[i] == "get") f.get = true;
                else if (t[i] == "set") f.set = true;
                else if (t[i] == "run" && i + 1 < t.size()) f.run = ToInt(t[++i], line);
                else Fail(line, "unexpected word " + t[i]);
            }
            if (f.set && f.kind == "wtext") Fail(line, "a wide text field has no setter");
            c.fields.push_back(f);
        } else if (w == "ref" && t.size() >= 6) {
            Ref r;
            r.no = ToInt(t[1], line);
            r.role = t[2];
            r.target = t[3];
            r.line = line;
            size_t i = 4;
            for (; i + 1 < t.size(); i += 2) {
                if (t[i] == "column") r.column = t[i + 1];
                else if (t[i] == "classcolumn") r.classColumn = t[i + 1];
                else break;
            }
            Flags(t, i, r.get, r.set, line);
            if (r.column.empty()) Fail(line, "a reference needs its key column");
            c.refs.push_back(r);
        } else if (w == "list" && t.size() >= 6) {
            Ref r;
            r.list = true;
            r.no = ToInt(t[1], line);
            r.role = t[2];
            r.target = t[3];
            r.itemClass = t[4];
            r.itemColumn = t[5];
            r.line = line;
            Flags(t, 6, r.get, r.set, line);
            if (r.set) Fail(line, "a list reference has no setter");
            c.refs.push_back(r);
        } else if (w == "item" && t.size() == 2) {
            c.item = t[1];
        } else if (w == "create" && t.size() == 1) {
            c.create = true;
        } else if (w == "findbyid" && t.size() == 1) {
            c.findById = true;
        } else if (w == "finder" && t.size() >= 3) {
            c.finders.push_back(Finder{t[1], std::vector<std::string>(t.begin() + 2, t.end()), line});
        } else if (w == "index" && t.size() >= 2) {
            c.indexes.emplace_back(t.begin() + 1, t.end());
        } else if (w == "row" && t.size() >= 2) {
            std::vector<std::pair<std::string, std::string>> values;
            for (size_t i = 1; i < t.size(); ++i) {
                auto eq = t[i].find('=');
                if (eq == std::string::npos || eq == 0) Fail(line, "a row value is FIELD=VALUE: " + t[i]);
                values.emplace_back(t[i].substr(0, eq), t[i].substr(eq + 1));
            }
            c.rows.emplace_back(line, values);
        } else if (w == "counter" && t.size() == 3) {
            c.counters.emplace_back(ToInt(t[1], line), t[2]);
        } else {
            Fail(line, "cannot read this line");
        }
    }
};

// A concrete table as both outputs see it.
struct Table {
    const Cls* cls = nullptr;
    std::string sqlName;
    std::string key;
    std::vector<Field> fields;  // numbered 0..n-1, gaps filled
    std::vector<Ref> refs;
    std::vector<std::string> hiddenColumns;  // item columns of lists that are no field
    std::vector<std::vector<std::string>> indexes;
    bool hasTable = false;
};

std::string DefaultTableName(const std::string& cls) {
    if (cls.rfind("AwC", 0) == 0) return cls.substr(3);
    if (cls.rfind("Aw", 0) == 0) return cls.substr(2);
    return cls;
}

class Model {
public:
    explicit Model(const Schema& s) : s_(s) {
        for (const Cls& c : s.classes) {
            if (!s.Has(c.base) && c.base != "record" && c.base != "list")
                Fail(c.line, "unknown base " + c.base + " of " + c.name);
        }
        for (const Cls& c : s.classes) {
            std::string kind = s.RootKind(c);
            if (c.isBase) continue;
            Table t;
            t.cls = &c;
            t.sqlName = c.table.empty() ? DefaultTableName(c.name) : c.table;
            t.key = c.key.empty() ? "K_ID" : c.key;
            std::vector<Field> fields = s.AllFields(c);
            t.refs = s.AllRefs(c);
            if (kind == "list" && !fields.empty()) Fail(c.line, "list class " + c.name + " has fields");
            t.hasTable = kind == "record" && !fields.empty();
            if (t.hasTable) {
                int maxNo = fields.back().no;
                std::map<int, Field> byNo;
                for (const Field& f : fields) byNo[f.no] = f;
                for (int i = 0; i <= maxNo; ++i) {
                    if (byNo.count(i)) {
                        t.fields.push_back(byNo[i]);
                    } else {
                        Field filler;
                        filler.no = i;
                        filler.name = "F_RESERVED_" + std::to_string(i);
                        filler.kind = "int";
                        filler.owner = c.name;
                        t.fields.push_back(filler);
                    }
                }
                const Field* key = FieldOf(t, t.key);
                if (!key || key->kind != "id") Fail(c.line, "table " + c.name + " needs its key " + t.key + " as an id field");
            }
            for (const Cls* p : s.Chain(c))
                for (const auto& ix : p->indexes) t.indexes.push_back(ix);
            tables_[c.name] = t;
        }
        // Second pass: references, lists, finders, items, counters need all tables.
        for (auto& [name, t] : tables_) {
            const Cls& c = *t.cls;
            for (const Ref& r : t.refs) {
                if (!r.list) {
                    if (!t.hasTable) Fail(r.line, c.name + " has a reference but no table");
                    const Cls& target = s.Get(r.target, r.line);
                    if (s.RootKind(target) != "record") Fail(r.line, "reference " + r.role + " must name a record class");
                    const Field* col = FieldOf(t, r.column);
                    if (!col || col->kind != "id") Fail(r.line, "the key column " + r.column + " of " + c.name + " must be an id field");
                    if (target.isBase && r.classColumn.empty())
                        Fail(r.line, "reference " + r.role + " to the base " + r.target + " needs a class column");
                    if (!r.classColumn.empty()) {
                        const Field* cc = FieldOf(t, r.classColumn);
                        if (!cc || cc->kind != "int") Fail(r.line, "the class column " + r.classColumn + " must be an int field");
                    }
                } else {
                    const Cls& lc = s.Get(r.target, r.line);
                    if (lc.isBase || s.RootKind(lc) != "list") Fail(r.line, r.target + " is not a list class");
                    const Cls& ic = s.Get(r.itemClass, r.line);
                    if (ic.isBase) Fail(r.line, "the items of a list are of a table class, not the base " + r.itemClass);
                    Table& it = tables_.at(ic.name);
                    if (!it.hasTable) Fail(r.line, "the item class " + ic.name + " has no table");
                    const Field* col = FieldOf(it, r.itemColumn);
                    if (col && col->kind != "id") Fail(r.line, "the item column " + r.itemColumn + " must be an id field");
                    if (!col && std::find(it.hiddenColumns.begin(), it.hiddenColumns.end(), r.itemColumn) == it.hiddenColumns.end())
                        it.hiddenColumns.push_back(r.itemColumn);
                }
            }
            for (const Finder& f : c.finders) {
                if (!t.hasTable) Fail(f.line, c.name + " has a finder but no table");
                for (const auto& fn : f.fields)
                    if (!FieldOf(t, fn)) Fail(f.line, "finder " + f.name + " names the unknown field " + fn);
                if (f.fields.size() > 16) Fail(f.line, "a key holds at most 16 values");
            }
            if ((c.create || c.findById) && !t.hasTable) Fail(c.line, c.name + " is created or found but has no table");
            if (!c.item.empty()) {
                if (s.RootKind(c) != "list") Fail(c.line, "only a list class has items");
                s.Get(c.item, c.line);
            }
            for (const auto& [kind, field] : c.counters) {
                const Field* f = FieldOf(t, field);
                if (!f || f->kind != "int") Fail(c.line, "the counter " + field + " must be an int field of " + c.name);
            }
            for (const auto& [line, values] : c.rows) {
                if (!t.hasTable) Fail(line, c.name + " has a row but no table");
                bool key = false;
                for (const auto& [field, value] : values) {
                    const Field* f = FieldOf(t, field);
                    if (!f) Fail(line, "a row names the unknown field " + field);
                    if (f->kind == "int" || f->kind == "id" || f->kind == "flag") ToInt(value, line);
                    else if (f->kind != "text" && f->kind != "memo" && f->kind != "wtext")
                        Fail(line, "a row gives no " + f->kind + " values");
                    key |= field == t.key;
                }
                if (!key) Fail(line, "a row gives its key " + t.key);
            }
        }
        for (auto& [name, t] : tables_)
            for (const auto& ix : t.indexes)
                for (const auto& col : ix)
                    if (t.hasTable && !FieldOf(t, col) &&
                        std::find(t.hiddenColumns.begin(), t.hiddenColumns.end(), col) == t.hiddenColumns.end())
                        Fail(t.cls->line, "an index of " + name + " names the unknown column " + col);
        CheckBaseFieldNumbers();
    }

    static const Field* FieldOf(const Table& t, const std::string& name) {
        for (const Field& f : t.fields)
            if (f.name == name) return &f;
        return nullptr;
    }

    const Table* TableOf(const std::string& cls) const {
        auto it = tables_.find(cls);
        return it == tables_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Table>& Tables() const { return tables_; }

    // Every accessor of a base has one field-number cache for all tables of the base.
    void CheckBaseFieldNumbers() const {
        for (const Cls& b : s_.classes) {
            if (!b.isBase) continue;
            for (const Field& f : b.fields) {
                int count = f.run > 0 ? f.run : 1;
                for (int i = 0; i < count; ++i) {
                    std::string name = f.run > 0 ? Schema::RunName(f.name, i, f.line) : f.name;
                    std::string seenIn;
                    int seenNo = -1;
                    for (const auto& [tn, t] : tables_) {
                        if (!s_.DerivesFrom(*t.cls, b.name) || !t.hasTable) continue;
                        const Field* tf = FieldOf(t, name);
                        if (!tf) Fail(f.line, "table " + tn + " of base " + b.name + " lacks its field " + name);
                        if (seenNo >= 0 && tf->no != seenNo)
                            Fail(f.line, "field " + name + " of base " + b.name + " has number " + std::to_string(seenNo) +
                                             " in " + seenIn + " but " + std::to_string(tf->no) + " in " + tn);
                        seenNo = tf->no;
                        seenIn = tn;
                    }
                }
            }
        }
    }

private:
    const Schema& s_;
    std::map<std::string, Table> tables_;
};

// ---- the add-in's wrappers ----

struct KindInfo {
    const char* cppType;
    const char* paramType;
    const char* getter;  // ARoObject operation
    const char* setter;
    int dateKind;  // -1: not a date
};

KindInfo Info(const std::string& kind) {
    if (kind == "text") return {"AnsiString", "const AnsiString&", "GetAString", "SetAString", -1};
    if (kind == "memo") return {"AnsiString", "const AnsiString&", "GetAMemo", "SetAMemo", -1};
    if (kind == "wtext") return {"UnicodeString", "const UnicodeString&", "GetString", nullptr, -1};
    if (kind == "int") return {"int32_t", "int32_t", "GetInteger", "SetInteger", -1};
    if (kind == "id") return {"int64_t", "int64_t", "GetInt64", "SetInt64", -1};
    if (kind == "flag") return {"bool", "bool", "GetBoolean", "SetBoolean", -1};
    if (kind == "date") return {"TDateTime", "TDateTime", "GetDateTime", "SetDateTime", 0};
    if (kind == "time") return {"TDateTime", "TDateTime", "GetDateTime", "SetDateTime", 1};
    return {"TDateTime", "TDateTime", "GetDateTime", "SetDateTime", 2};
}

const char* KeyAdd(const std::string& kind) {
    if (kind == "id") return "AddInt64";
    if (kind == "text" || kind == "memo") return "AddAString";
    if (kind == "wtext") return "AddString";
    if (kind == "flag") return "AddBool";
    return "AddInt";
}

std::string CppBase(const std::string& base) {
    if (base == "record") return "AW::CRoRecord";
    if (base == "list") return "AW::CRoContainer";
    return base;
}

class AddInWriter {
public:
    AddInWriter(const Schema& s, const Model& m) : s_(s), m_(m) {}

    void Write(const std::string& dir) {
        WriteHeader(dir + "/ZVRO_Tables.h");
        WriteSource(dir + "/ZVRO_Tables.cpp");
    }

private:
    // Classes in an order where every base comes before what derives from it.
    std::vector<const Cls*> Ordered() const {
        std::vector<const Cls*> out;
        std::set<std::string> done;
        std::function<void(const Cls&)> visit = [&](const Cls& c) {
            if (done.count(c.name)) return;
            if (c.base != "record" && c.base != "list") visit(s_.Get(c.base, c.line));
            done.insert(c.name);
            out.push_back(&c);
        };
        for (const Cls& c : s_.classes) visit(c);
        return out;
    }

    std::set<std::string> FieldNames() const {
        std::set<std::string> names;
        for (const auto& [n, t] : m_.Tables())
            for (const Field& f : t.fields)
                if (f.name.rfind("F_RESERVED_", 0) != 0) names.insert(f.name);
        return names;
    }

    void WriteHeader(const std::string& path) {
        std::ofstream o(path);
        o << "// Generated from hostdb/tables/Tables.def by zenta-tabledef-gen. Do not edit.\n"
             "#pragma once\n\n#include <cstdint>\n\n"
             "#include \"hostdb/AW_CRoContainer.h\"\n#include \"hostdb/AW_CRoDatabase.h\"\n"
             "#include \"hostdb/AW_CRoRecord.h\"\n#include \"platform/vcl/AnsiString.h\"\n"
             "#include \"platform/vcl/DateTime.h\"\n#include \"platform/vcl/UnicodeString.h\"\n\n"
             "namespace ZVRO {\n\n"
             "// The class number of a host table: the index of the class table.\n"
             "using EClass = int32_t;\ninline constexpr int kClassCount = "
          << kClassCount << ";\n\n// Field names of the host schema.\nnamespace FieldName {\n";
        for (const auto& n : FieldNames()) o << "inline constexpr char " << n << "[] = \"" << n << "\";\n";
        o << "}  // namespace FieldName\n\n";
        for (const Cls& c : s_.classes) o << "class " << c.name << ";\n";
        o << "\n";
        for (const Cls* c : Ordered()) WriteClassDecl(o, *c);
        o << "// The factory of each class number, or one answering null (the class table's slots).\n"
             "using FClassFactory = AW::ARoObject* (*)();\n"
             "void FillClassTable(FClassFactory (&table)[kClassCount]);\n"
             "// The wrapper class's name of a class number, empty for a number without one.\n"
             "const char* ClassName(EClass cls);\n\n}  // namespace ZVRO\n";
    }

    void WriteClassDecl(std::ostream& o, const Cls& c) {
        std::string kind = s_.RootKind(c);
        o << "class " << c.name << " : public " << CppBase(c.base) << " {\npublic:\n";
        if (!c.isBase) o << "    static constexpr EClass kClass = " << c.no << ";\n";
        o << "    " << c.name << "(intptr_t handle, bool create);\n    ~" << c.name << "() override;\n";
        for (const Field& f : c.fields) {
            KindInfo k = Info(f.kind);
            if (f.run > 0) {
                if (f.get) o << "    " << k.cppType << " Get" << f.name << "(int index);\n";
                if (f.set) o << "    void Set" << f.name << "(int index, " << k.paramType << " value);\n";
            } else {
                if (f.get) o << "    " << k.cppType << " Get" << f.name << "();\n";
                if (f.set) o << "    void Set" << f.name << "(" << k.paramType << " value);\n";
            }
        }
        for (const Ref& r : c.refs) {
            if (r.get) o << "    " << r.target << "* Get" << r.role << "();\n";
            if (r.set) o << "    void Set" << r.role << "(" << r.target << "* record);\n";
        }
        if (!c.item.empty()) o << "    " << c.item << "* GetItem(int index);\n";
        if (c.create) o << "    static " << c.name << "* Create(AW::CRoDatabase& db);\n";
        if (c.findById) o << "    static " << c.name << "* FindById(AW::CRoDatabase& db, int64_t id);\n";
        const Table* t = m_.TableOf(c.name);
        for (const Finder& f : c.finders) {
            o << "    static " << c.name << "* " << f.name << "(AW::CRoDatabase& db";
            for (size_t i = 0; i < f.fields.size(); ++i)
                o << ", " << Info(Model::FieldOf(*t, f.fields[i])->kind).paramType << " v" << i;
            o << ");\n";
        }
        (void)kind;
        o << "};\n\n";
    }

    void WriteSource(const std::string& path) {
        std::ofstream o(path);
        o << "// Generated from hostdb/tables/Tables.def by zenta-tabledef-gen. Do not edit.\n"
             "#include \"hostdb/ZVRO_Tables.h\"\n\n#include \"hostdb/AW_CRoKey.h\"\n"
             "#include \"hostdb/AW_CRoFieldNos.h\"\n#include \"hostdb/KW_FieldNoSlot.h\"\n\nnamespace ZVRO {\n\n";
        for (const Cls* c : Ordered()) WriteClassDef(o, *c);
        o << "namespace {\nAW::ARoObject* MakeNothing() { return nullptr; }\n";
        for (const Cls& c : s_.classes)
            if (!c.isBase || c.no >= 0) o << "AW::ARoObject* Make_" << c.name << "() { return new " << c.name << "(0, true); }\n";
        o << "}  // namespace\n\nvoid FillClassTable(FClassFactory (&table)[kClassCount]) {\n"
             "    for (auto& slot : table) slot = &MakeNothing;\n";
        for (const Cls& c : s_.classes)
            if (c.no >= 0) o << "    table[" << c.no << "] = &Make_" << c.name << ";\n";
        o << "}\n\nconst char* ClassName(EClass cls) {\n    switch (cls) {\n";
        for (const Cls& c : s_.classes)
            if (c.no >= 0) o << "        case " << c.no << ": return \"" << c.name << "\";\n";
        o << "        default: return \"\";\n    }\n}\n\n}  // namespace ZVRO\n";
    }

    void WriteClassDef(std::ostream& o, const Cls& c) {
        const std::string& n = c.name;
        o << n << "::" << n << "(intptr_t handle, bool create) : " << CppBase(c.base) << "(handle, create) {}\n";
        o << n << "::~" << n << "() = default;\n";
        for (const Field& f : c.fields) {
            KindInfo k = Info(f.kind);
            std::string slot = "static KW::CFieldNoSlot slot(FieldName::" + f.name + ");";
            std::string no = f.run > 0 ? "slot.Of(*this) + index" : "slot.Of(*this)";
            std::string dateArg = k.dateKind >= 0 ? ", " + std::to_string(k.dateKind) : "";
            std::string idx = f.run > 0 ? "int index" : "";
            // An index outside the run would reach another field: refused.
            std::string check = f.run > 0 ? "    KW::CheckRunIndex(index, " + std::to_string(f.run) + ", FieldName::" + f.name + ");\n" : "";
            if (f.get)
                o << k.cppType << " " << n << "::Get" << f.name << "(" << idx << ") {\n" << check << "    " << slot << "\n    return "
                  << k.getter << "(" << no << dateArg << ");\n}\n";
            if (f.set)
                o << "void " << n << "::Set" << f.name << "(" << (f.run > 0 ? "int index, " : "") << k.paramType
                  << " value) {\n" << check << "    " << slot << "\n    " << k.setter << "(" << no << ", value);\n}\n";
        }
        for (const Ref& r : c.refs) {
            if (r.get) {
                o << r.target << "* " << n << "::Get" << r.role << "() {\n    return static_cast<" << r.target << "*>("
                  << (r.list ? "GetList" : "GetObject") << "(" << r.no << "));\n}\n";
            }
            if (r.set) o << "void " << n << "::Set" << r.role << "(" << r.target << "* record) { SetObject(" << r.no << ", record); }\n";
        }
        if (!c.item.empty())
            o << c.item << "* " << n << "::GetItem(int index) {\n    return static_cast<" << c.item
              << "*>(AW::CRoContainer::GetItem(index));\n}\n";
        if (c.create)
            o << n << "* " << n << "::Create(AW::CRoDatabase& db) { return static_cast<" << n << "*>(db.CreateRecord(kClass)); }\n";
        if (c.findById)
            o << n << "* " << n << "::FindById(AW::CRoDatabase& db, int64_t id) {\n    AW::CRoKey key;\n    key.AddInt64(id);\n"
              << "    return static_cast<" << n << "*>(db.GetRecord(kClass, key));\n}\n";
        const Table* t = m_.TableOf(n);
        for (const Finder& f : c.finders) {
            o << n << "* " << n << "::" << f.name << "(AW::CRoDatabase& db";
            for (size_t i = 0; i < f.fields.size(); ++i)
                o << ", " << Info(Model::FieldOf(*t, f.fields[i])->kind).paramType << " v" << i;
            o << ") {\n    AW::CRoKey key;\n    AW::CRoFieldNos fields;\n";
            for (size_t i = 0; i < f.fields.size(); ++i) {
                const Field* fd = Model::FieldOf(*t, f.fields[i]);
                o << "    key." << KeyAdd(fd->kind) << "(v" << i << ");\n    fields.Add(" << fd->no << ");\n";
            }
            o << "    return static_cast<" << n << "*>(db.LoadRecord(kClass, key, fields));\n}\n";
        }
        o << "\n";
    }

    const Schema& s_;
    const Model& m_;
};

// ---- the host emulator's schema ----

const char* HostKind(const std::string& kind) {
    if (kind == "text") return "Kind::Text";
    if (kind == "memo") return "Kind::Memo";
    if (kind == "wtext") return "Kind::WText";
    if (kind == "int") return "Kind::Int";
    if (kind == "id") return "Kind::Id";
    if (kind == "flag") return "Kind::Flag";
    if (kind == "date") return "Kind::Date";
    if (kind == "time") return "Kind::Time";
    return "Kind::DateTime";
}

const char* SqlType(const std::string& kind) {
    if (kind == "text" || kind == "memo" || kind == "wtext") return "TEXT";
    if (kind == "date" || kind == "time" || kind == "datetime") return "REAL";
    return "INTEGER";
}

std::string Str(const std::string& s) { return s.empty() ? "nullptr" : "\"" + s + "\""; }

class HostWriter {
public:
    HostWriter(const Schema& s, const Model& m) : s_(s), m_(m) {}

    void Write(const std::string& path) {
        std::ofstream o(path);
        o << "// Generated from hostdb/tables/Tables.def by zenta-tabledef-gen. Do not edit.\n"
             "#include \"host/HostSchema.h\"\n\nnamespace host::schema {\nnamespace {\n\n";
        for (const auto& [name, t] : m_.Tables()) {
            if (t.hasTable) {
                o << "const Field kFields_" << name << "[] = {\n";
                for (const Field& f : t.fields) o << "    {" << f.no << ", \"" << f.name << "\", " << HostKind(f.kind) << "},\n";
                o << "};\n";
            }
            if (!t.refs.empty()) {
                o << "const Ref kRefs_" << name << "[] = {\n";
                for (const Ref& r : t.refs) {
                    const Cls& target = s_.Get(r.target, r.line);
                    int targetNo = target.isBase ? -1 : target.no;
                    if (r.list)
                        o << "    {" << r.no << ", \"" << r.role << "\", true, " << targetNo << ", nullptr, nullptr, "
                          << s_.Get(r.itemClass, r.line).no << ", \"" << r.itemColumn << "\"},\n";
                    else
                        o << "    {" << r.no << ", \"" << r.role << "\", false, " << targetNo << ", " << Str(r.column) << ", "
                          << Str(r.classColumn) << ", -1, nullptr},\n";
                }
                o << "};\n";
            }
            if (!t.cls->counters.empty()) {
                o << "const Counter kCounters_" << name << "[] = {\n";
                for (const auto& [kind, field] : t.cls->counters) o << "    {" << kind << ", \"" << field << "\"},\n";
                o << "};\n";
            }
            if (!t.cls->item.empty()) {}
        }
        o << "\nconst Class kClasses[" << kClassCount << "] = {\n";
        for (int no = 0; no < kClassCount; ++no) {
            std::string name = s_.byNo.at(no);
            if (name.empty()) {
                o << "    {" << no << ", nullptr, ClassKind::None, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, -1},\n";
                continue;
            }
            const Table& t = *m_.TableOf(name);
            const Cls& c = *t.cls;
            std::string kind = s_.RootKind(c) == "list" ? "ClassKind::List" : "ClassKind::Record";
            int item = c.item.empty() ? -1 : (s_.Get(c.item, c.line).isBase ? -1 : s_.Get(c.item, c.line).no);
            o << "    {" << no << ", \"" << name << "\", " << kind << ", " << (t.hasTable ? Str(t.sqlName) : "nullptr") << ", "
              << (t.hasTable ? Str(t.key) : "nullptr") << ", " << (t.hasTable ? "kFields_" + name : "nullptr") << ", "
              << (t.hasTable ? t.fields.size() : 0) << ", " << (t.refs.empty() ? "nullptr" : "kRefs_" + name) << ", "
              << t.refs.size() << ", " << (c.counters.empty() ? "nullptr" : "kCounters_" + name) << ", " << c.counters.size()
              << ", " << item << "},\n";
        }
        o << "};\n\nconst char* const kSql[] = {\n";
        size_t count = 0;
        for (const auto& [name, t] : m_.Tables()) {
            if (!t.hasTable) continue;
            std::string sql = "CREATE TABLE IF NOT EXISTS \"" + t.sqlName + "\" (";
            for (size_t i = 0; i < t.fields.size(); ++i) {
                const Field& f = t.fields[i];
                sql += (i ? ", " : "") + std::string("\"") + f.name + "\" " + SqlType(f.kind);
                if (f.name == t.key) sql += " PRIMARY KEY";
            }
            for (const auto& h : t.hiddenColumns) sql += ", \"" + h + "\" INTEGER";
            sql += ")";
            o << "    \"" << Escape(sql) << "\",\n";
            ++count;
            int ixNo = 0;
            std::set<std::vector<std::string>> indexes(t.indexes.begin(), t.indexes.end());
            for (const Ref& r : t.refs)
                if (!r.list) indexes.insert({r.column});
            for (const auto& [on, ot] : m_.Tables())
                for (const Ref& r : ot.refs)
                    if (r.list && s_.Get(r.itemClass, r.line).name == name) indexes.insert({r.itemColumn});
            for (const auto& [line, values] : t.cls->rows) {
                std::string cols, vals;
                for (const auto& [field, value] : values) {
                    const Field* f = Model::FieldOf(t, field);
                    cols += (cols.empty() ? "\"" : ", \"") + field + "\"";
                    bool number = f->kind == "int" || f->kind == "id" || f->kind == "flag";
                    vals += (vals.empty() ? "" : ", ") + (number ? value : SqlText(value));
                }
                o << "    \"" << Escape("INSERT OR IGNORE INTO \"" + t.sqlName + "\" (" + cols + ") VALUES (" + vals + ")") << "\",\n";
                ++count;
            }
            for (const auto& ix : indexes) {
                std::string s = "CREATE INDEX IF NOT EXISTS \"IX_" + t.sqlName + "_" + std::to_string(ixNo++) + "\" ON \"" +
                                t.sqlName + "\" (";
                for (size_t i = 0; i < ix.size(); ++i) s += (i ? ", \"" : "\"") + ix[i] + "\"";
                s += ")";
                o << "    \"" << Escape(s) << "\",\n";
                ++count;
            }
        }
        o << "};\n\n}  // namespace\n\nconst Class* Classes() { return kClasses; }\n\n"
             "const char* const* SchemaSql(int& count) {\n    count = "
          << count << ";\n    return kSql;\n}\n\n}  // namespace host::schema\n";
    }

private:
    static std::string SqlText(const std::string& v) {
        std::string out = "'";
        for (char ch : v) {
            if (ch == '\'') out += '\'';
            out += ch;
        }
        return out + "'";
    }
    static std::string Escape(const std::string& s) {
        std::string out;
        for (char ch : s) {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        return out;
    }
    const Schema& s_;
    const Model& m_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zenta-tabledef-gen SOURCE.def ADDIN_OUT_DIR HOST_OUT_DIR\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw SourceError(std::string("cannot read ") + argv[1]);
        Schema s;
        s.Read(in);
        Model m(s);
        AddInWriter(s, m).Write(argv[2]);
        HostWriter(s, m).Write(std::string(argv[3]) + "/HostSchema_Tables.cpp");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
}
