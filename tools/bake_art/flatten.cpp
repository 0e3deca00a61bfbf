/*
 * Rebuilds one element of a library as a standalone SVG document. A recursive copy carries the CSS
 * variables down the tree, inlines uses and turns animations into plain attributes. On the way it
 * notes the ids that the copied attributes refer to, and those definitions are then copied into
 * <defs> until no new id turns up. The order within a copy matters: attributes come before
 * children, because an animation changes its parent's finished attributes.
 */
#include "bake_art/flatten.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace isles::bake {
namespace {

using Variables = std::map<std::string, std::string>;
constexpr int kMaxDepth = 100;
constexpr auto npos = std::string::npos;

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n");
  return first == npos ? "" : text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

/// Replaces every var(--name) and var(--name, fallback).
std::string substitute(std::string text, const Variables& variables) {
  // The search resumes at the same place, so a var( inside an inserted fallback is replaced too.
  // In "var(--a, var(--b))" with --a unset, `end` stops at 18, the fallback "var(--b)" takes the
  // place of the whole, and the next round finds it at 0.
  for (auto start = text.find("var("); start != npos; start = text.find("var(", start)) {
    const auto first = start + 4;
    auto end = first;
    for (int open = 1; open > 0; ++end) {
      if (end == text.size()) throw std::runtime_error("unclosed var( in \"" + text + "\"");
      if (text[end] == '(') ++open;
      if (text[end] == ')') --open;
    }
    const std::string inside = text.substr(first, end - 1 - first);
    const auto comma = inside.find(',');
    const std::string name = trim(inside.substr(0, comma));
    const auto found = variables.find(name);
    if (found == variables.end() && comma == npos) throw std::runtime_error(name + " is not set");
    text.replace(start, end - start,
                 found != variables.end() ? found->second : trim(inside.substr(comma + 1)));
  }
  return text;
}

/// Adds the variables that a style attribute sets, and returns its other declarations.
std::string takeVariables(pugi::xml_node element, Variables& variables) {
  std::string others;
  std::istringstream style(element.attribute("style").value());
  for (std::string declaration; std::getline(style, declaration, ';');) {
    declaration = trim(declaration);
    const auto colon = declaration.find(':');
    if (colon == npos) continue;
    if (declaration.starts_with("--")) {
      // Resolved before it is stored, so a variable may build on earlier ones or on the inherited
      // value of its own name.
      const std::string value = substitute(trim(declaration.substr(colon + 1)), variables);
      variables[trim(declaration.substr(0, colon))] = value;
    } else {
      // Left unresolved for copyAttributes, so that a declaration can use a variable set later in
      // the same style.
      others += declaration + ';';
    }
  }
  return others;
}

void setAttribute(pugi::xml_node element, const char* name, const std::string& value) {
  // Removing first avoids a second attribute of the same name.
  element.remove_attribute(name);
  element.append_attribute(name) = value.c_str();
}

// The new transform goes to the right of the present one, so it acts on the coordinates first,
// inside what was there.
void appendTransform(pugi::xml_node element, const std::string& transform) {
  setAttribute(element, "transform",
               trim(element.attribute("transform").value() + (' ' + transform)));
}

/// Replaces the groups in `parent` by their children. A clip path would ignore them, and an inlined
/// <use> is one.
void dissolveGroups(pugi::xml_node parent) {
  // A nested group is hoisted to the end of `parent` and dissolved in a later round. A child with
  // scale(2) in a group with translate(5 0) ends up with "translate(5 0) scale(2)".
  while (const pugi::xml_node group = parent.child("g")) {
    for (const auto child : group.children()) {
      const pugi::xml_node hoisted = parent.append_copy(child);
      setAttribute(hoisted, "transform", group.attribute("transform").value());
      appendTransform(hoisted, child.attribute("transform").value());
    }
    parent.remove_child(group);
  }
}

class Flattener {
 public:
  Flattener(const Library& library, Frame frame) : library_(library), frame_(frame) {}

  void copyPicture(pugi::xml_node picture, pugi::xml_node svg) {
    pugi::xml_node defs = svg.append_child("defs");
    copy(picture, svg, {}, 0);

    // Definitions see the variables set on the picture itself, not those set deeper down where
    // they are referred to.
    Variables variables;
    takeVariables(picture, variables);
    // A definition may refer to further ones, so the list grows as it is walked.
    for (std::size_t done = 0; done < referenced_.size();) {
      // A copy of the id, because copying the definition may grow the list and move its strings.
      const std::string id = referenced_[done++];
      copy(library_.find(id), defs, variables, 0);
      // copyAttributes drops ids, so the one that references look for is put back.
      setAttribute(defs.last_child(), "id", id);
    }
  }

 private:
  // `variables` is passed by value: what an element sets reaches its descendants but not its
  // siblings. `depth` grows with child elements as well as with uses.
  void copy(pugi::xml_node source, pugi::xml_node parent, Variables variables, int depth) {
    if (depth > kMaxDepth) throw std::runtime_error("a <use> draws itself");
    const std::string_view tag = source.name();
    if (source.type() != pugi::node_element) {
      parent.append_copy(source);
      return;
    }
    // The library's styles are already in the document, and definitions are fetched when something
    // refers to them.
    if (tag == "defs" || tag == "style") return;
    if (tag == "animate" || tag == "animateTransform") {
      applyAnimation(source, parent, variables);
      return;
    }

    const bool isUse = tag == "use";
    pugi::xml_node element = parent.append_child(isUse || tag == "svg" ? "g" : source.name());
    const std::string style = takeVariables(source, variables);
    copyAttributes(source, element, style, variables);
    for (const auto child : source.children()) copy(child, element, variables, depth + 1);
    if (tag == "clipPath") dissolveGroups(element);

    // Read from the copy, where xlink:href has become href and variables are replaced.
    const std::string target = element.attribute("href").value();
    if (!isUse) {
      if (!target.empty()) refer(target.substr(1));
      return;
    }
    if (!target.starts_with('#')) throw std::runtime_error("a <use> needs href=\"#id\"");
    // By now the children have been copied, so an animated x or y is included. With x=5, y=7 and a
    // transform of scale(2), the group gets "scale(2) translate(5 7)".
    appendTransform(element, std::string("translate(") + element.attribute("x").as_string("0") +
                                 ' ' + element.attribute("y").as_string("0") + ')');
    for (const char* name : {"href", "x", "y"}) element.remove_attribute(name);
    // The target is copied with the variables in force at the <use>, so each use can colour it
    // differently.
    copy(library_.find(target.substr(1)), element, variables, depth + 1);
  }

  void copyAttributes(pugi::xml_node source, pugi::xml_node element, const std::string& style,
                      const Variables& variables) {
    for (const auto attribute : source.attributes()) {
      const std::string_view name = attribute.name();
      // An inlined element may appear several times, and its id must not.
      if (name == "id" || name.starts_with("data-") || name.starts_with("xmlns")) continue;
      const std::string value = substitute(name == "style" ? style : attribute.value(), variables);
      // Searched after substitution, so that references held in variables count. In "url(#glow)"
      // the id starts at 5 and the bracket is at 9, which leaves the four letters "glow".
      for (auto at = value.find("url(#"); at != npos; at = value.find("url(#", at + 1)) {
        refer(value.substr(at + 5, value.find(')', at) - at - 5));
      }
      element.append_attribute(name == "xlink:href" ? "href" : attribute.name()) = value.c_str();
    }
  }

  void applyAnimation(pugi::xml_node source, pugi::xml_node target, const Variables& variables) {
    // A scratch copy lets the animation's own attributes use variables without touching the
    // library.
    pugi::xml_document scratch;
    pugi::xml_node animation = scratch.append_child(source.name());
    copyAttributes(source, animation, "", variables);
    const std::string value = sampleAnimation(animation, frame_);
    if (const auto type = animation.attribute("type")) {
      // A type of "rotate" and a sampled value of "30" append "rotate(30)". Without a type, the
      // value replaces the named attribute.
      appendTransform(target, type.value() + ('(' + value + ')'));
    } else {
      setAttribute(target, animation.attribute("attributeName").value(), value);
    }
  }

  void refer(const std::string& id) {
    // Listing an id once also ends cycles between definitions. The list keeps the order of first
    // reference, so the output is repeatable.
    if (std::ranges::find(referenced_, id) == referenced_.end()) referenced_.push_back(id);
  }

  const Library& library_;
  Frame frame_;
  std::vector<std::string> referenced_;
};

}  // namespace

std::string flatten(const Library& library, pugi::xml_node element, const std::string& viewBox,
                    Frame frame) {
  pugi::xml_document document;
  pugi::xml_node svg = document.append_child("svg");
  svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
  svg.append_attribute("viewBox") = viewBox.c_str();
  svg.append_child("style").text() = library.styles().c_str();
  Flattener(library, frame).copyPicture(element, svg);
  std::ostringstream text;
  document.save(text, "", pugi::format_raw);
  return text.str();
}

}  // namespace isles::bake
