// The runtime side of the settings file check: its own BinaryFormatter writes and reads the files.
//   SettingsInterop.exe write DIR        writes CASE.dat and CASE.manifest for every case into DIR
//   SettingsInterop.exe read FILE MANIFEST  reads FILE and compares it with MANIFEST (exit 1 on a difference)
// A manifest has one entry per line: the key's UTF-8 bytes in hex, a tab, the value's bytes in hex.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class SettingsInterop {
  static string Hex(string text) {
    var sb = new StringBuilder();
    foreach (byte b in Encoding.UTF8.GetBytes(text)) sb.Append(b.ToString("x2"));
    return sb.ToString();
  }

  static string Unhex(string hex) {
    var bytes = new byte[hex.Length / 2];
    for (int i = 0; i < bytes.Length; ++i) bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
    return Encoding.UTF8.GetString(bytes);
  }

  static List<KeyValuePair<string, string>> ReadManifest(string path) {
    var entries = new List<KeyValuePair<string, string>>();
    foreach (string line in File.ReadAllLines(path)) {
      if (line.Length == 0) continue;
      string[] parts = line.Split('\t');
      entries.Add(new KeyValuePair<string, string>(Unhex(parts[0]), Unhex(parts[1])));
    }
    return entries;
  }

  static Dictionary<string, Dictionary<string, string>> Cases() {
    var cases = new Dictionary<string, Dictionary<string, string>>();
    cases["empty"] = new Dictionary<string, string>();
    cases["few"] = new Dictionary<string, string> {
      {"MusicVolume", "7"}, {"SfxVolume", "10"}, {"Resolution", "1920x1080@60"}};
    // The same text objects again: the runtime writes them as references to the first.
    string on = true.ToString();
    string ten = "10";
    cases["repeated"] = new Dictionary<string, string> {
      {"VSync", on}, {"Fullscreen", on}, {"MusicVolume", ten}, {"SfxVolume", ten}, {"Empty", ""}};
    cases["unicode"] = new Dictionary<string, string> {
      {"Name", "J\u00f6rg \u26bd"}, {"\u540d\u524d", "\u30b4\u30fc\u30eb"}, {"Emoji", "\U0001F3C6 \u00e9\u00e8"}};
    var many = new Dictionary<string, string>();
    for (int i = 0; i < 500; ++i) many["key" + i] = (i % 7 == 0) ? ten : ("value " + i);
    cases["many"] = many;
    return cases;
  }

  public static int Main(string[] args) {
    if (args.Length == 2 && args[0] == "write") {
      foreach (var c in Cases()) {
        using (var stream = File.Create(Path.Combine(args[1], c.Key + ".dat")))
          new BinaryFormatter().Serialize(stream, c.Value);
        var lines = new List<string>();
        foreach (var entry in c.Value) lines.Add(Hex(entry.Key) + "\t" + Hex(entry.Value));
        File.WriteAllLines(Path.Combine(args[1], c.Key + ".manifest"), lines.ToArray());
      }
      return 0;
    }
    if (args.Length == 3 && args[0] == "read") {
      Dictionary<string, string> read;
      using (var stream = File.OpenRead(args[1]))
        read = (Dictionary<string, string>)new BinaryFormatter().Deserialize(stream);
      var expected = ReadManifest(args[2]);
      if (read.Count != expected.Count) {
        Console.Error.WriteLine(args[1] + ": " + read.Count + " entries, expected " + expected.Count);
        return 1;
      }
      int index = 0;
      foreach (var entry in read) {
        var want = expected[index++];
        if (entry.Key != want.Key || entry.Value != want.Value) {
          Console.Error.WriteLine(args[1] + ": entry " + (index - 1) + " is '" + entry.Key + "'='" + entry.Value +
                                  "', expected '" + want.Key + "'='" + want.Value + "'");
          return 1;
        }
      }
      return 0;
    }
    Console.Error.WriteLine("usage: SettingsInterop.exe write DIR | read FILE MANIFEST");
    return 2;
  }
}
