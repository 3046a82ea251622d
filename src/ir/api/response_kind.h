// What kind of answer an endpoint's method returns: the facts that choose how it reads the success response.
#pragma once

namespace tolvane::ir {

struct ResponseKind {
  bool streaming = false;  // the method yields the items of a stream
  // It streams because the success response is offered only as a JSON-lines media type, without a streaming
  // extension.
  bool json_lines_media = false;
  bool file = false;       // some 2xx response returns a file: the method yields the body's bytes
  // An event stream whose success response offers a file media type beside text/event-stream: an answer whose
  // Content-Type is not the event stream yields its body's bytes, so the method yields events or bytes.
  bool bytes_beside_events = false;
  // The success response lists JSON beside the event stream or JSON-lines type it streams, of one schema: an answer
  // whose Content-Type is JSON is read whole, as the stream's one item.
  bool json_beside_stream = false;
  // The success response lists JSON beside a file's bytes (application/octet-stream, */* of binary strings, ...):
  // an answer whose Content-Type is JSON is read whole as the one item, any other yields its bytes. Such a method
  // is one of the JSON-beside-stream ones, its stream a JSON one that reads no lines.
  bool bytes_beside_json = false;
  // The success content has neither "application/json" nor "*/*", but a text media type: the method returns the
  // body's text.
  bool text = false;
  // Beside that text media type a JSON one (such as "application/vnd.x+json") carries the schema that the return
  // type is lowered from: the body is parsed as that JSON, not returned as text.
  bool json_beside_text = false;
  // The method returns the body's text.
  bool reads_text() const { return text && !json_beside_text; }
  // The success data may be left unread: the success may come without a body, the success response is a
  // reference, or its schema is unresolved or constrains nothing.
  bool discarded = false;
  bool ref_unconstrained = false;  // the success schema refers to a component that constrains nothing
  // Some 2xx response has a media type whose schema (or the component it refers to) is a binary string.
  bool binary_success = false;
  friend bool operator==(const ResponseKind&, const ResponseKind&) = default;
};

}  // namespace tolvane::ir
