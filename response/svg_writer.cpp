/*
 * Each call appends one SVG element to the string `out_`, so elements stand in the order of the
 * calls. Coordinates are written with fixed decimals by `number`. Only the body of `text` is
 * escaped; attribute strings go in as given, so callers pass them already well formed.
 */
#include "response/svg_writer.h"

#include "response/fixed_text.h"

namespace ovantic {

// One pass over the input, so an "&" that it adds is not escaped again: "a<b&c" becomes
// "a&lt;b&amp;c". Quotes stay as they are, which suits element content but not a quoted attribute
// value.
std::string xml_escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

void svg_writer::number(double value, int decimals) {
  append_fixed(out_, value, decimals);
}

void svg_writer::line(double x1, double y1, double x2, double y2, std::string_view attributes) {
  out_ += "<line x1=\"";
  number(x1);
  out_ += "\" y1=\"";
  number(y1);
  out_ += "\" x2=\"";
  number(x2);
  out_ += "\" y2=\"";
  number(y2);
  out_ += "\" ";
  out_ += attributes;
  out_ += "/>\n";
}

void svg_writer::text(double x, double y, std::string_view anchor, std::string_view body,
                      std::string_view extra) {
  out_ += "<text x=\"";
  number(x);
  out_ += "\" y=\"";
  number(y);
  out_ += "\" text-anchor=\"";
  out_ += anchor;
  out_ += "\"";
  if (!extra.empty()) {
    out_ += ' ';
    out_ += extra;
  }
  out_ += '>';
  out_ += xml_escaped(body);
  out_ += "</text>\n";
}

void svg_writer::rect(double x, double y, double width, double height,
                      std::string_view attributes) {
  out_ += "<rect";
  if (!attributes.empty()) {
    out_ += ' ';
    out_ += attributes;
  }
  out_ += " x=\"";
  number(x);
  out_ += "\" y=\"";
  number(y);
  out_ += "\" width=\"";
  number(width);
  out_ += "\" height=\"";
  number(height);
  // No line end here, unlike the other elements: what is appended next continues the line.
  out_ += "\"/>";
}

void svg_writer::polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                          std::string_view attributes) {
  out_ += "<path ";
  out_ += attributes;
  out_ += " d=\"";
  // The loop runs over `xs`, so `ys` needs at least as many values. The first point moves the pen
  // (M) and later ones draw to it (L); empty vectors leave an empty path.
  for (std::size_t i = 0; i < xs.size(); ++i) {
    out_ += i == 0 ? 'M' : 'L';
    number(xs[i]);
    out_ += ',';
    number(ys[i]);
  }
  out_ += "\"/>\n";
}

void svg_writer::circle(std::string_view leading, double cx, double cy, double r,
                        std::string_view trailing) {
  out_ += "<circle ";
  out_ += leading;
  out_ += " cx=\"";
  number(cx);
  out_ += "\" cy=\"";
  number(cy);
  out_ += "\" r=\"";
  number(r);
  out_ += "\" ";
  out_ += trailing;
  out_ += "/>\n";
}

}  // namespace ovantic
