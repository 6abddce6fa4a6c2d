// The elements of an SVG document, written as text with one decimal in every coordinate.
#ifndef OVANTIC_RESPONSE_OUTPUT_SVG_WRITER_H_
#define OVANTIC_RESPONSE_OUTPUT_SVG_WRITER_H_

#include <string>
#include <string_view>
#include <vector>

namespace ovantic {

// `text` with the characters that XML gives a meaning (& < >) written as entities, and each
// character that XML does not allow (a control character but the tab and the line end,
// U+FFFE, U+FFFF) as '?'.
std::string xml_escaped(std::string_view text);

// Collects the elements of one document in order.
class svg_writer {
 public:
  // A number with `decimals` digits after the point.
  void number(double value, int decimals = 1);
  // ` name="value"`, the value a number.
  void attribute(std::string_view name, double value);
  // ` text`: attributes written as they are; nothing when empty.
  void attributes(std::string_view text);
  // <line .../> with `extra` attributes written as they are.
  void line(double x1, double y1, double x2, double y2, std::string_view extra);
  // <text ...>body</text>, the body escaped; `extra` attributes written as they are.
  void text(double x, double y, std::string_view anchor, std::string_view body,
            std::string_view extra = "");
  // <rect .../> over the area, with no line end; `extra` attributes come first.
  void rect(double x, double y, double width, double height, std::string_view extra);
  // <path d="Mx0,y0Lx1,y1..."/> through the points.
  void polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                std::string_view extra);
  // <polygon points="x0,y0 x1,y1 ..."/> through the corners, closed; `extra` comes first.
  void polygon(const std::vector<double>& xs, const std::vector<double>& ys,
               std::string_view extra);
  // <circle leading cx=.. cy=.. r=.. trailing/>
  void circle(std::string_view leading, double cx, double cy, double r, std::string_view trailing);
  // Raw markup, written as it is.
  void raw(std::string_view markup) { out_ += markup; }

  std::string& text() { return out_; }

 private:
  std::string out_;
};

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_SVG_WRITER_H_
