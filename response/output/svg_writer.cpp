/*
 * Builds SVG markup by appending to one string, so elements stand in the document in the order of
 * the calls. The shape methods put their tags together from the small helpers, which write numbers
 * through append_fixed and pass attribute text on untouched. Only the body of a text element is
 * escaped, so names, anchors, extra attributes and raw markup must already be valid XML when they
 * come in.
 */
#include "response/output/svg_writer.h"

#include "response/output/fixed_text.h"

namespace ovantic {

// Works byte by byte, and UTF-8 sequences pass through whole. The cast to unsigned char matters
// for them: where char is signed, a byte from 0x80 up is negative and would otherwise count as a
// control character. Quotes stay as they are, so the result suits element content rather than an
// attribute's value.
std::string xml_escaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
      out += '?';  // a control character, which no XML document may hold
    } else if (text.substr(i, 2) == "\xef\xbf" && i + 2 < text.size() &&
               (text[i + 2] == '\xbe' || text[i + 2] == '\xbf')) {
      out += '?';  // U+FFFE and U+FFFF, which XML does not allow either
      // With the loop's own step this passes all three bytes, so one '?' stands for the whole
      // character.
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

void svg_writer::number(double value, int decimals) {
  append_fixed(out_, value, decimals);
}

void svg_writer::attribute(std::string_view name, double value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  number(value);
  out_ += '"';
}

void svg_writer::attributes(std::string_view text) {
  if (text.empty()) return;
  out_ += ' ';
  out_ += text;
}

void svg_writer::line(double x1, double y1, double x2, double y2, std::string_view extra) {
  out_ += "<line";
  attribute("x1", x1);
  attribute("y1", y1);
  attribute("x2", x2);
  attribute("y2", y2);
  attributes(extra);
  out_ += "/>\n";
}

void svg_writer::text(double x, double y, std::string_view anchor, std::string_view body,
                      std::string_view extra) {
  out_ += "<text";
  attribute("x", x);
  attribute("y", y);
  out_ += " text-anchor=\"";
  out_ += anchor;
  out_ += '"';
  attributes(extra);
  out_ += '>';
  out_ += xml_escaped(body);
  out_ += "</text>\n";
}

void svg_writer::rect(double x, double y, double width, double height, std::string_view extra) {
  out_ += "<rect";
  attributes(extra);
  attribute("x", x);
  attribute("y", y);
  attribute("width", width);
  attribute("height", height);
  out_ += "/>";
}

// `ys` must hold at least as many values as `xs`, whose size alone drives the loop. Points (0, 0)
// and (10, 5) give "M0.0,0.0L10.0,5.0".
void svg_writer::polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                          std::string_view extra) {
  out_ += "<path";
  attributes(extra);
  out_ += " d=\"";
  for (std::size_t i = 0; i < xs.size(); ++i) {
    out_ += i == 0 ? 'M' : 'L';
    number(xs[i]);
    out_ += ',';
    number(ys[i]);
  }
  out_ += "\"/>\n";
}

void svg_writer::polygon(const std::vector<double>& xs, const std::vector<double>& ys,
                         std::string_view extra) {
  out_ += "<polygon";
  attributes(extra);
  out_ += " points=\"";
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (i > 0) out_ += ' ';
    number(xs[i]);
    out_ += ',';
    number(ys[i]);
  }
  out_ += "\"/>\n";
}

void svg_writer::circle(std::string_view leading, double cx, double cy, double r,
                        std::string_view trailing) {
  out_ += "<circle";
  attributes(leading);
  attribute("cx", cx);
  attribute("cy", cy);
  attribute("r", r);
  attributes(trailing);
  out_ += "/>\n";
}

}  // namespace ovantic
